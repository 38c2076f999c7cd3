// From the shared reader's FinishedLog to the cross-check's QsoLine records.
#include "crosscheck/log_adapter.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/ascii.h"
#include "logfile/finished_log.h"

namespace stats::crosscheck {

bool ConvertLog(std::string bytes, std::string_view name,
                ContestLogs* contest, std::string* why) {
  logfile::FinishedLog log;
  logfile::ReadError error;
  if (!logfile::ReadFinishedLog(std::move(bytes), name, &log, &error)) {
    *why = error.message;
    return false;
  }
  std::string station = NormalCall(log.callsign);
  if (station.empty()) {
    // A log without CALLSIGN: is the station its QSO lines name as their own.
    std::unordered_map<std::string, size_t> votes;
    size_t best = 0;
    for (const logfile::LogQso& qso : log.qsos) {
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
  entry.form = log.format == logfile::LogFormat::kAdif ? LogForm::kAdif
                                                       : LogForm::kCabrillo;
  if (log.has_claimed_score) {
    const std::string_view claimed = TrimAscii(log.claimed_text);
    if (AllDigits(claimed) && claimed.size() < 16) {
      entry.has_claimed = true;
      for (char c : claimed) entry.claimed = entry.claimed * 10 + (c - '0');
    }
  }
  auto category = [&log](std::string_view tag) {
    const logfile::HeaderTag* found = log.FindTag(tag);
    return found == nullptr ? std::string()
                            : std::string(TrimAscii(found->value));
  };
  entry.category_operator = category("CATEGORY-OPERATOR");
  entry.category_band = category("CATEGORY-BAND");
  entry.category_power = category("CATEGORY-POWER");
  entry.first = static_cast<uint32_t>(contest->lines.size());
  entry.count = static_cast<uint32_t>(log.qsos.size());

  // Most lines repeat the band of the line before; a call spelling is
  // upper-cased once for the whole contest.
  std::string_view last_band, last_call;
  uint8_t band = kNoBand;
  // The plug-in's tally: a band's multipliers are its distinct received
  // texts, compared byte for byte as the plug-in compares them.
  std::vector<std::unordered_set<std::string_view>> claimed_codes;
  CallId call = kNoCall, written = kNoCall;
  for (const logfile::LogQso& qso : log.qsos) {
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
    if (qso.dated()) line.minute = CompactMinute(qso.utc_minute);
    line.mode = qso.has_contest_mode ? ModeGroupOf(qso.contest_mode)
                                     : kModeOther;
    if (AdmissionOf(qso.has_contest_mode, qso.exch_sent, qso.exch_rcvd) ==
        Admission::kAdmitted) {
      const uint8_t claim_band = qso.band.empty() ? kNoBand : band;
      size_t k = 0;
      while (k < entry.claimed_bands.size() &&
             entry.claimed_bands[k].band != claim_band) {
        ++k;
      }
      if (k == entry.claimed_bands.size()) {
        entry.claimed_bands.push_back(BandClaim{claim_band, 0, 0});
        claimed_codes.emplace_back();
      }
      ++entry.claimed_bands[k].qsos;
      if (claimed_codes[k].insert(qso.exch_rcvd).second) {
        ++entry.claimed_bands[k].mults;
      }
    }
    line.sent = CodeOf(qso.exch_sent);
    line.rcvd = CodeOf(qso.exch_rcvd);
    // A line the reader could not split into its columns is unreadable; a
    // known column left empty (a report, say) matters only where the
    // cross-check reads it: call, band, mode, time and codes.
    if (!qso.columns_known) line.flags |= kLineIncomplete;
    contest->lines.push_back(line);
  }
  contest->logs.push_back(std::move(entry));
  return true;
}

}  // namespace stats::crosscheck
