// From the shared reader's LoadedLog to the cross-check's QsoLine records.
#include "crosscheck/log_adapter.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "logcheck/log_reader.h"

namespace stats::crosscheck {

bool ConvertLog(std::string bytes, std::string_view name,
                ContestLogs* contest, std::string* why) {
  logcheck::LoadedLog log;
  logcheck::ReadError error;
  if (!logcheck::ReadLog(std::move(bytes), name, &log, &error)) {
    *why = error.message;
    return false;
  }
  std::string station = NormalCall(log.callsign);
  if (station.empty()) {
    // A log without CALLSIGN: is the station its QSO lines name as their own.
    std::unordered_map<std::string, size_t> votes;
    size_t best = 0;
    for (const logcheck::LogQso& qso : log.qsos) {
      if (qso.my_call.empty()) continue;
      const size_t count = ++votes[NormalCall(qso.my_call)];
      if (count > best) {
        best = count;
        station = NormalCall(qso.my_call);
      }
    }
  }
  if (station.empty()) {
    *why = "no CALLSIGN: and no own call in its QSO lines";
    return false;
  }

  LogEntry entry;
  entry.name = std::string(name);
  entry.station = contest->calls.Intern(station);
  entry.form = log.format == logcheck::LogFormat::kAdif ? LogForm::kAdif
                                                        : LogForm::kCabrillo;
  if (log.has_claimed_score) {
    int64_t value = 0;
    bool digits = !log.claimed_text.empty() && log.claimed_text.size() < 16;
    for (char c : log.claimed_text) {
      if (c < '0' || c > '9') digits = false;
      else value = value * 10 + (c - '0');
    }
    entry.has_claimed = digits;
    entry.claimed = value;
  }
  entry.first = static_cast<uint32_t>(contest->lines.size());
  entry.count = static_cast<uint32_t>(log.qsos.size());

  // Most lines repeat the band of the line before; a call spelling is
  // upper-cased once for the whole contest.
  std::string_view last_band, last_call;
  uint8_t band = kNoBand;
  CallId call = kNoCall, written = kNoCall;
  for (const logcheck::LogQso& qso : log.qsos) {
    QsoLine line;
    line.line = static_cast<uint32_t>(qso.place);
    if (written == kNoCall || qso.call != last_call) {
      last_call = qso.call;
      written = contest->calls.Intern(qso.call);
      call = contest->calls.UpperOf(written);
    }
    line.call = call;
    line.written = written;
    if (!qso.band.empty()) {
      if (band == kNoBand || qso.band != last_band) {
        last_band = qso.band;
        band = contest->BandId(qso.band);
      }
      line.band = band;
    }
    // The reader has the hour; the minute is the time's last two digits.
    const std::string_view time = qso.time;
    if (qso.hour >= 0 && time.size() == 4 && time[2] >= '0' && time[2] <= '5' &&
        time[3] >= '0' && time[3] <= '9' && qso.hour < INT32_MAX / 60) {
      line.minute = static_cast<int32_t>(qso.hour * 60 + (time[2] - '0') * 10 +
                                         (time[3] - '0'));
    }
    line.mode = ModeGroupOfHostMode(qso.host_mode);
    line.sent = CodeOf(qso.exch_sent);
    line.rcvd = CodeOf(qso.exch_rcvd);
    if (!qso.complete) line.flags |= kLineIncomplete;
    contest->lines.push_back(line);
  }
  contest->logs.push_back(std::move(entry));
  return true;
}

}  // namespace stats::crosscheck
