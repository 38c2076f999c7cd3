// Cabrillo and ADIF logs read into one kind of QSO, with the form faults of
// the file.
#include "logfile/finished_log.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "adif/adif_qso.h"
#include "adif/adif_reader.h"
#include "base/ascii.h"
#include "cabrillo/cabrillo_format.h"
#include "cabrillo/cabrillo_reader.h"
#include "contest/band_plan.h"
#include "contest/rejected_report.h"

namespace stats::logfile {
namespace {

// The number of lines of `text`, the last one without a line end too.
size_t CountLines(std::string_view text) {
  // The count starts at 1, so text without any '\n' is one line. "a\nb" counts 2, and so does
  // "a\n", whose empty last line also counts.
  size_t lines = 1;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    // memchr jumps from one newline to the next instead of stepping byte by byte.
    const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at));
    if (found == nullptr) break;
    ++lines;
    at = static_cast<const char*>(found) + 1;
  }
  return lines;
}

// Gives each distinct band text an id, in order of first appearance. The
// texts are views of the band plan (or empty), which outlives the log. Most
// QSOs follow one of the same band, so the last band is tried first.
class BandIds {
 public:
  explicit BandIds(FinishedLog* log) : log_(log) {}

  void Set(std::string_view band, LogQso* qso) {
    // When the band equals the previous QSO's band, the hash lookup is skipped.
    if (last_ == kNone || log_->bands[last_] != band) {
      auto found = ids_.find(band);
      if (found == ids_.end()) {
        // A new id is the current size of log->bands, so ids run 0, 1, 2... For example, bands 80,
        // 80, 20, 80 get ids 0, 0, 1, 0.
        found =
            ids_.emplace(band, static_cast<uint32_t>(log_->bands.size())).first;
        log_->bands.push_back(band);
      }
      last_ = found->second;
    }
    qso->band_id = last_;
    // qso.band is the log's stored view, so every QSO of one band shares the same view.
    qso->band = log_->bands[last_];
  }

 private:
  // UINT32_MAX stands for "no band yet"; the first call always takes the lookup path.
  static constexpr uint32_t kNone = UINT32_MAX;
  FinishedLog* log_;
  std::unordered_map<std::string_view, uint32_t> ids_;
  uint32_t last_ = kNone;
};

FindingKind KindOf(CabrilloFault fault) {
  switch (fault) {
    case CabrilloFault::kNoStartOfLog: return FindingKind::kNoStartOfLog;
    case CabrilloFault::kNoEndOfLog: return FindingKind::kNoEndOfLog;
    case CabrilloFault::kNoCallsign: return FindingKind::kNoCallsign;
    case CabrilloFault::kBadCategory: return FindingKind::kBadCategory;
    case CabrilloFault::kBadLine: return FindingKind::kBadLine;
    case CabrilloFault::kIncompleteQso: return FindingKind::kIncompleteQso;
    case CabrilloFault::kBadDateTime: return FindingKind::kBadDateTime;
    case CabrilloFault::kBadFrequency: return FindingKind::kBadFrequency;
  }
  // This is reached only for a value outside the listed enumerators.
  return FindingKind::kBadLine;
}

// The Cabrillo reader's lines made into the log's QSOs and findings.
class CabrilloLogSink : public CabrilloSink {
 public:
  explicit CabrilloLogSink(FinishedLog* log) : log_(log), bands_(log) {}

  void OnTag(size_t line, std::string_view tag,
             std::string_view value) override {
    // Every tag is kept in order with its line, repeats included.
    log_->tags.push_back(HeaderTag{line, std::string(tag), std::string(value)});
    if (EqualsIgnoringAsciiCase(tag, kCallsignTag)) {
      // Only the first CALLSIGN and the first CLAIMED-SCORE count; later ones stay in tags only.
      if (log_->callsign.empty()) log_->callsign = std::string(value);
    } else if (EqualsIgnoringAsciiCase(tag, kClaimedScoreTag)) {
      if (!log_->has_claimed_score) {
        log_->has_claimed_score = true;
        log_->claimed_line = line;
        log_->claimed_text = std::string(value);
      }
    }
  }

  void OnQso(const CabrilloQso& read) override {
    // The QSO is appended first and then filled in place, so its views and band are set on the
    // stored element.
    LogQso& qso = log_->qsos.emplace_back();
    qso.place = read.line;
    qso.freq_text = read.field(CabrilloColumn::kFreq);
    qso.mode_text = read.field(CabrilloColumn::kMode);
    qso.date_text = read.field(CabrilloColumn::kDate);
    qso.time_text = read.field(CabrilloColumn::kTime);
    qso.my_call = read.field(CabrilloColumn::kOwnCall);
    qso.rst_sent = read.field(CabrilloColumn::kRstSent);
    qso.exch_sent = read.field(CabrilloColumn::kExchSent);
    qso.call = read.field(CabrilloColumn::kCall);
    qso.rst_rcvd = read.field(CabrilloColumn::kRstRcvd);
    qso.exch_rcvd = read.field(CabrilloColumn::kExchRcvd);
    qso.columns_known = read.columns_known;
    qso.complete = read.complete;
    qso.freq_khz = read.freq_khz;
    bands_.Set(read.band, &qso);
    qso.has_contest_mode = read.has_contest_mode;
    qso.contest_mode = read.mode;
    qso.host_mode =
        read.has_contest_mode ? ModeName(read.mode) : qso.mode_text;
    qso.when = read.when;
    qso.utc_minute = read.utc_minute;
  }

  void OnFault(CabrilloFault fault, size_t line, bool qso_line,
               std::string text) override {
    // A fault on a line that is not a QSO line carries -1, which the report writers read as "no
    // QSO".
    log_->form_findings.push_back(
        Finding{KindOf(fault), line, std::move(text),
                qso_line ? static_cast<int64_t>(log_->qsos.size()) : -1});
  }

 private:
  FinishedLog* log_;
  BandIds bands_;
};

// ADIF: the stand-in host's reader and its mapping onto the host's
// arguments, so a QSO reads here as the plug-in would be handed it; but the
// band comes from FREQ when there is one, as in the Cabrillo log the
// organizer gets.
bool ReadAdifLog(FinishedLog* log, ReadError* error) {
  adif::AdifLog adif;
  adif::AdifError adif_error;
  // A parse failure ends reading, and the ADIF reader's message becomes the error.
  if (!adif::ParseAdif(log->text, &adif, &adif_error)) {
    error->message = adif_error.Message();
    return false;
  }
  // A file with neither a header nor any record is not taken as a log.
  if (!adif.has_header && adif.records.empty()) {
    error->message = "not a log: no ADIF record (<EOR>) and no Cabrillo " +
                     std::string(kStartOfLogTag) + ": line";
    return false;
  }
  log->callsign = adif::OwnCall(adif, nullptr, "");
  for (const adif::AdifField& field : adif.header) {
    // Header fields get place 0, since ADIF places here are record numbers, not lines.
    log->tags.push_back(HeaderTag{0, field.name, field.data});
  }
  log->qsos.reserve(adif.records.size());
  BandIds bands(log);
  // A record's texts are kept end to end in one string, reserved whole
  // before the first is appended, so the views taken stay put.
  std::string* kept = nullptr;
  auto keep = [&kept](std::string_view text) -> std::string_view {
    const size_t at = kept->size();
    kept->append(text);
    return std::string_view(kept->data() + at, text.size());
  };
  auto add = [log](FindingKind kind, size_t place, std::string text,
                   int64_t qso, bool lists_qso = true) {
    log->form_findings.push_back(
        Finding{kind, place, std::move(text), qso, lists_qso});
  };
  size_t number = 0;
  for (const adif::AdifRecord& record : adif.records) {
    ++number;
    const adif::AdifQso mapped = adif::MapQso(adif, record, "");
    const std::string* date = record.Find("QSO_DATE");
    const std::string* time = record.Find("TIME_ON");
    // Each record gets a fresh owned string, and keep appends into it.
    kept = &log->owned.emplace_back();
    // kHz in at most 7 digits, the stamp in 14.
    kept->reserve(21 + mapped.mode.size() + mapped.my_call.size() +
                  mapped.rst_sent.size() + mapped.exch_sent.size() +
                  mapped.call.size() + mapped.rst_rcvd.size() +
                  mapped.exch_rcvd.size() + mapped.prefix.size() +
                  (date ? date->size() : 0) + (time ? time->size() : 0));
    LogQso qso;
    // The place is the record number, counted from 1, since ADIF findings name records.
    qso.place = number;
    // The index is the position the QSO will take when it is pushed at the end. Findings are added
    // before the push, so they need it now.
    const int64_t index = static_cast<int64_t>(log->qsos.size());
    qso.columns_known = true;
    // Hz are truncated to kHz: 3512500 becomes 3512.
    qso.freq_khz = static_cast<int32_t>(mapped.freq_hz / 1000);
    if (mapped.freq_hz != 0) {
      char digits[12];
      char* const end = digits + sizeof digits;
      char* at = end;
      uint32_t khz = mapped.freq_hz / 1000;
      // Digits are written backwards from the buffer's end, so 3512 fills '3','5','1','2'. The
      // do-while writes at least one digit, so a frequency under 1000 Hz gives "0".
      do {
        *--at = static_cast<char>('0' + khz % 10);
        khz /= 10;
      } while (khz != 0);
      qso.freq_text = keep(std::string_view(at, static_cast<size_t>(end - at)));
    }
    // The mode text and the host mode are one kept view, and the contest mode is parsed from it.
    qso.mode_text = qso.host_mode = keep(mapped.mode);
    qso.has_contest_mode = ParseContestMode(qso.host_mode, &qso.contest_mode);
    qso.my_call = keep(mapped.my_call);
    qso.rst_sent = keep(mapped.rst_sent);
    qso.exch_sent = keep(mapped.exch_sent);
    qso.call = keep(mapped.call);
    qso.rst_rcvd = keep(mapped.rst_rcvd);
    qso.exch_rcvd = keep(mapped.exch_rcvd);
    qso.prefix = keep(mapped.prefix);
    qso.when = mapped.time;
    CalendarTime moment;
    // Only a time that converts gives a minute and the rewritten stamp. For example, 2012-03-03
    // 14:05 fills "2012-03-031405", which splits into "2012-03-03" and "1405".
    if (ToCalendarTime(qso.when, &moment)) {
      qso.utc_minute = UtcMinuteOf(moment);
      // As a Cabrillo line writes them: yyyy-mm-dd and hhmm (the host's
      // years run from 100 to 9999, four digits).
      char stamp[14];
      auto put = [&stamp](size_t at, int value, int digits) {
        // put fills from the rightmost digit: put(0, 2012, 4) writes '2','0','1','2' at offsets 0
        // to 3.
        for (int k = digits - 1; k >= 0; --k, value /= 10) {
          stamp[at + static_cast<size_t>(k)] = static_cast<char>('0' + value % 10);
        }
      };
      put(0, moment.year, 4);
      stamp[4] = '-';
      put(5, moment.month, 2);
      stamp[7] = '-';
      put(8, moment.day, 2);
      put(10, moment.hour, 2);
      put(12, moment.minute, 2);
      qso.date_text = keep(std::string_view(stamp, 10));
      qso.time_text = keep(std::string_view(stamp + 10, 4));
    } else {
      // A time that does not convert is marked invalid, and the record's raw QSO_DATE and TIME_ON
      // are kept so the finding can quote them.
      qso.when = DateTime{0.0, kDateTimeInvalid};
      qso.date_text = keep(date ? std::string_view(*date) : std::string_view());
      qso.time_text = keep(time ? std::string_view(*time) : std::string_view());
    }

    // The band: FREQ's when it names one; a BAND beside it must agree.
    const std::string* band_field = record.Find("BAND");
    const std::string_view written_band =
        band_field != nullptr ? TrimAscii(*band_field) : std::string_view();
    const std::string_view named_band =
        PlanBand(adif::HostBand(written_band));
    const std::string_view freq_band =
        mapped.freq_hz != 0 ? BandOfHz(mapped.freq_hz) : std::string_view();
    // FREQ's band is preferred. BAND is used only when there is no frequency or the frequency
    // names no band.
    bands.Set(!freq_band.empty() ? freq_band : named_band, &qso);

    std::string missing;
    // Missing fields are named in this order. For example, a record without CALL and RST_RCVD
    // gives "missing CALL, RST_RCVD".
    const std::pair<std::string_view, const char*> kNeeded[] = {
        {qso.call, "CALL"},
        {qso.rst_sent, "RST_SENT"},
        {qso.rst_rcvd, "RST_RCVD"}};
    for (const auto& [value, name] : kNeeded) {
      if (value.empty()) {
        missing += std::string(missing.empty() ? "" : ", ") + name;
      }
    }
    qso.complete = missing.empty();
    if (!missing.empty()) {
      add(FindingKind::kIncompleteQso, number, "missing " + missing, index);
    }
    // At most one band finding per record: no band at all, then a BAND that names no band, then a
    // BAND that disagrees.
    if (qso.band.empty()) {
      add(FindingKind::kBadFrequency, number,
          "no band: neither BAND nor FREQ names an amateur band", index);
    } else if (!written_band.empty() && named_band.empty()) {
      // This finding and the next pass lists_qso as false, unlike the other findings added here.
      add(FindingKind::kBadBand, number,
          "BAND " + ShownText(written_band) +
              " names no amateur band; the band of FREQ counts",
          index, false);
    } else if (!written_band.empty() && named_band != qso.band) {
      // This branch is reached only when the band came from the frequency: without one, qso.band
      // is named_band itself.
      add(FindingKind::kBadBand, number,
          "BAND " + ShownText(written_band) + " is not the band of FREQ " +
              ShownText(*record.Find("FREQ")) + " MHz, which counts",
          index, false);
    }
    if (!qso.dated()) {
      add(FindingKind::kBadDateTime, number,
          "QSO_DATE and TIME_ON " + ShownText(qso.date_text) + " " +
              ShownText(qso.time_text) +
              " are not a valid UTC date (yyyymmdd) and time",
          index);
    }
    // The QSO is pushed after its findings, which already carry the index taken above.
    log->qsos.push_back(qso);
  }
  return true;
}

bool LooksLikeAdif(std::string_view text) {
  // Every '<' is tested for an <EOR> or <EOH> marker, in any case.
  for (size_t at = text.find('<'); at != std::string_view::npos;
       at = text.find('<', at + 1)) {
    if (StartsWithIgnoringAsciiCase(text.substr(at), "<EOR>") ||
        StartsWithIgnoringAsciiCase(text.substr(at), "<EOH>")) {
      return true;
    }
  }
  return false;
}

// "<NAME:LENGTH": an ADIF data specifier.
bool HasAdifSpecifier(std::string_view text) {
  for (size_t at = text.find('<'); at != std::string_view::npos;
       at = text.find('<', at + 1)) {
    size_t i = at + 1;
    while (i < text.size() &&
           ((AsciiUpper(text[i]) >= 'A' && AsciiUpper(text[i]) <= 'Z') ||
            text[i] == '_' || IsAsciiDigit(text[i]))) {
      ++i;
    }
    // At least one name character must be followed by ':' and a digit. "<CALL:5" matches; "<b>"
    // and "<:5" do not.
    if (i > at + 1 && i + 1 < text.size() && text[i] == ':' &&
        IsAsciiDigit(text[i + 1])) {
      return true;
    }
  }
  return false;
}

// A Cabrillo tag line that only a log has: its start tag or a QSO line.
bool HasCabrilloLine(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = TrimAscii(text.substr(pos, eol - pos));
    for (std::string_view tag : {kStartOfLogTag, kQsoTag}) {
      if (StartsWithIgnoringAsciiCase(line, tag) &&
          TrimAscii(line.substr(tag.size())).substr(0, 1) == ":") {
        return true;
      }
    }
    // At the last line, eol equals the size, so pos passes the end and the loop stops.
    pos = eol + 1;
  }
  return false;
}

std::string NotALogMessage() {
  return "not a log: no Cabrillo " + std::string(kStartOfLogTag) + ": or " +
         std::string(kQsoTag) + ": line and no ADIF record";
}

// The plug-in's report of refused QSOs opens with the contest's title and
// "TEST UBN file"; its lines look like QSO lines, but it is no log.
bool IsRejectedReport(std::string_view body) {
  const std::string head =
      std::string(kContestTitle) + kRejectedReportTitleTail;
  // substr clamps, so a body shorter than the title simply does not match.
  return body.substr(0, head.size()) == head;
}

std::string RejectedReportMessage() {
  return std::string("not a log: this is the plug-in's report of refused "
                     "QSOs (") +
         kRejectedReportPath + "), not a Cabrillo or ADIF log";
}

}  // namespace

std::string_view FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kNoStartOfLog: return "no-start-of-log";
    case FindingKind::kNoEndOfLog: return "no-end-of-log";
    case FindingKind::kNoCallsign: return "no-callsign";
    case FindingKind::kBadCategory: return "bad-category";
    case FindingKind::kBadLine: return "bad-line";
    case FindingKind::kIncompleteQso: return "incomplete-qso";
    case FindingKind::kBadDateTime: return "bad-date-time";
    case FindingKind::kBadFrequency: return "bad-frequency";
    case FindingKind::kBadBand: return "bad-band";
    case FindingKind::kBadMode: return "bad-mode";
    case FindingKind::kBadExchange: return "bad-exchange";
    case FindingKind::kExactRepeat: return "exact-repeat";
    case FindingKind::kTourRepeat: return "tour-repeat";
    case FindingKind::kClaimedScore: return "claimed-score";
  }
  return "unknown";
}

const HeaderTag* FinishedLog::FindTag(std::string_view tag) const {
  for (const HeaderTag& t : tags) {
    // The match ignores case, and the first match wins, so a repeated tag gives its earliest line.
    if (EqualsIgnoringAsciiCase(t.tag, tag)) return &t;
  }
  return nullptr;
}

std::string QsoFields(const LogQso& qso) {
  std::string fields;
  // The ten texts come in Cabrillo column order. An empty one shows as "-", so the fields can
  // still be counted by position.
  for (std::string_view text :
       {qso.freq_text, qso.mode_text, qso.date_text, qso.time_text,
        qso.my_call, qso.rst_sent, qso.exch_sent, qso.call, qso.rst_rcvd,
        qso.exch_rcvd}) {
    if (!fields.empty()) fields += ' ';
    fields += text.empty() ? std::string("-") : ShownText(text);
  }
  return fields;
}

bool MayBeLog(std::string_view head, std::string* why) {
  // Only the first kLogHeadSize bytes are examined, so a caller may pass just the start of a file.
  head = head.substr(0, kLogHeadSize);
  // A leading UTF-8 byte order mark is skipped before any test.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  if (IsRejectedReport(head)) {
    *why = RejectedReportMessage();
    return false;
  }
  // A NUL byte in the head rules the file out, even when log markers appear.
  if (head.find('\0') == std::string_view::npos &&
      (HasCabrilloLine(head) || HasAdifSpecifier(head) ||
       LooksLikeAdif(head))) {
    return true;
  }
  *why = NotALogMessage();
  return false;
}

bool ReadFinishedLog(std::string text, std::string_view file_name,
                     FinishedLog* log, ReadError* error) {
  log->text = std::move(text);
  std::string_view body = log->text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  if (IsRejectedReport(body)) {
    error->message = RejectedReportMessage();
    return false;
  }
  // Only the first 64 bytes, trimmed, decide whether START-OF-LOG opens the file.
  const std::string_view start = TrimAscii(body.substr(0, 64));
  bool adif;
  // A Cabrillo start tag wins over the name, and an .adi or .adif name wins over a scan of the
  // content.
  if (StartsWithIgnoringAsciiCase(start, kStartOfLogTag)) {
    adif = false;
  } else if (EndsWithIgnoringAsciiCase(file_name, ".adi") ||
             EndsWithIgnoringAsciiCase(file_name, ".adif")) {
    adif = true;
  } else {
    adif = LooksLikeAdif(body);
  }
  if (adif) {
    log->format = LogFormat::kAdif;
    return ReadAdifLog(log, error);
  }
  log->format = LogFormat::kCabrillo;
  // A QSO takes a whole line, so the line count bounds the number of QSOs.
  log->qsos.reserve(CountLines(body));
  CabrilloLogSink sink(log);
  const CabrilloReadSummary summary = ReadCabrillo(body, &sink);
  // With neither START-OF-LOG nor any QSO, the file is no log, and whatever was gathered while
  // reading is dropped.
  if (!summary.has_start_of_log && log->qsos.empty()) {
    error->message = NotALogMessage();
    log->qsos.clear();
    log->form_findings.clear();
    return false;
  }
  // Faults of the header found at the end name earlier lines.
  std::stable_sort(log->form_findings.begin(), log->form_findings.end(),
                   [](const Finding& a, const Finding& b) {
                     return a.place < b.place;
                   });
  return true;
}

}  // namespace stats::logfile
