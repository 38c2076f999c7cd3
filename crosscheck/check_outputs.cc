// Writing the cross-check's CSV files and station reports.
#include "crosscheck/check_outputs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace stats::crosscheck {
namespace {

// Ends each CSV row and report line; the tests compare these two bytes exactly.
constexpr char kEnd[] = "\r\n";

// Collects small pieces and hands them on in large ones. A verdict row is
// eight pieces and there are millions of rows: a piece is copied into a
// fixed block, and the block goes out whole when the next piece would not
// fit.
class Buffer {
 public:
  // The block is allocated once per Buffer and reused after each flush; `out` must outlive the
  // Buffer, since the destructor still writes to it.
  explicit Buffer(TextSink* out)
      : out_(out), block_(std::make_unique<char[]>(kBlock)) {}
  // Sends whatever is still held, so a writer lets its Buffer go out of scope instead of calling
  // Flush itself; every writer below relies on this.
  ~Buffer() { Flush(); }
  Buffer& operator<<(std::string_view s) {
    // A piece that does not fit in the free space first pushes out the held bytes, so pieces reach
    // the sink in the order given. Example: with 10 bytes free, a 30-byte piece flushes the block
    // and then lands at its start.
    if (s.size() > kBlock - used_) {
      Flush();
      // Only a piece larger than the whole block skips it, and the block was just emptied, so
      // order still holds.
      if (s.size() > kBlock) {  // a huge text of a log goes out alone
        out_->Write(s);
        return *this;
      }
    }
    std::memcpy(block_.get() + used_, s.data(), s.size());
    used_ += s.size();
    return *this;
  }
  Buffer& operator<<(int64_t v) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative int64_t,
    // whose positive value does not fit in int64_t.
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // Digits are written from the end of the array backwards, and do-while makes zero print as
    // "0". Example: -205 writes '5', '0', '2', then '-', viewed as "-205". 24 bytes hold the 20
    // digits of the largest magnitude plus the sign.
    do {
      *--at = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0) *--at = '-';
    return *this << std::string_view(at, static_cast<size_t>(end - at));
  }
  void Flush() {
    if (used_ > 0) out_->Write(std::string_view(block_.get(), used_));
    used_ = 0;
  }

 private:
  // 1 MiB: pieces are copied here until the next one would overflow it.
  static constexpr size_t kBlock = size_t{1} << 20;
  TextSink* out_;
  std::unique_ptr<char[]> block_;
  size_t used_ = 0;
};

// The bytes that force quoting in a CSV field: comma, double quote, CR and LF.
bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// A text of a log as a report line shows it: control bytes as '?'.
std::string Shown(std::string_view text) {
  // Keeps at most the first 40 bytes; bytes at or above 0x80 pass unchanged. Example: a 45-byte
  // name gives its first 40 bytes plus "...", 43 bytes in all.
  std::string shown(text.substr(0, 40));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (text.size() > 40) shown += "...";
  return shown;
}

// A band index outside contest.band_names reads "(no band)". A name of only digits and dots gets "
// m", so "80" reads "80 m"; a name with a letter, or an empty name, is returned as it is.
std::string BandText(const ContestLogs& contest, uint8_t band) {
  if (band >= contest.band_names.size()) return "(no band)";
  const std::string& name = contest.band_names[band];
  const bool metres =
      !name.empty() && name.find_first_not_of("0123456789.") == std::string::npos;
  return metres ? name + " m" : name;
}

// One QSO line as a report shows it: where, when, band, mode, call, code.
std::string LineText(const ContestLogs& contest, uint32_t i) {
  // Shows the call as written in the log (`written`), not `call`; a missing call or code is
  // spelled out rather than left blank, giving e.g. "2012-03-03 12:12  40 m CW  QQ2BBX  sent MW
  // rcvd RA".
  const QsoLine& q = contest.lines[i];
  std::string text = MinuteText(q.minute);
  text += "  " + BandText(contest, q.band) + " " +
          std::string(ModeGroupText(q.mode)) + "  " +
          (q.written == kNoCall ? std::string("(no call)")
                                : Shown(contest.calls.Text(q.written)));
  text += "  sent " + std::string(q.sent == kBadCode ? "(not a code)"
                                                      : CodeText(q.sent));
  text += " rcvd " + std::string(q.rcvd == kBadCode ? "(not a code)"
                                                     : CodeText(q.rcvd));
  return text;
}

// Only exactly 1 takes the singular, so 0 reads "0 QSOs".
std::string Plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Gives the second report line under a line that is not credited, chosen by its verdict; a verdict
// not listed gets an empty text. The busted-exchange text sets the code the other log sent
// (`correct_code`) against the one logged here.
std::string WhyNotCredited(const ContestLogs& contest, const CheckResult& r,
                           const ReportIndex& index, uint32_t i) {
  const QsoLine& q = contest.lines[i];
  // Named by `call`, with "?" when the line has none.
  const std::string call =
      q.call == kNoCall ? std::string("?") : Shown(contest.calls.Text(q.call));
  switch (r.verdict[i]) {
    case Verdict::kNil:
      return "not in log: " + call +
             " sent a log that holds no QSO with you on this band and mode "
             "at this time";
    case Verdict::kBustedCall:
      return "busted call: the station worked was " +
             Shown(contest.calls.Text(r.correct_call[i]));
    case Verdict::kBustedExch:
      return "busted exchange: " + call + " sent " +
             std::string(CodeText(r.correct_code[i])) + ", you logged " +
             std::string(CodeText(q.rcvd));
    case Verdict::kDupe:
      return "repeat: " + call +
             " was already credited on this band and mode in this tour "
             "(hour of UTC); no penalty";
    case Verdict::kInvalid:
      // Any reason other than mode, code and period falls to the last text, about a line that
      // could not be read whole.
      switch (r.invalid_reason[i]) {
        case InvalidReason::kMode:
          return "not a contest mode (CW, SSB and PSK63 count)";
        case InvalidReason::kCode:
          return "the received code is not one of the 35 district codes";
        case InvalidReason::kPeriod:
          return "outside the contest period (by your corrected clock)";
        default:
          return "the line cannot be read as a whole QSO (a field, the date "
                 "and time, the band or the call is missing)";
      }
    default:
      (void)index;
      return "";
  }
}

std::string OtherLine(const ContestLogs& contest, const ReportIndex& index,
                      uint32_t other) {
  const LogEntry& log = contest.logs[index.LogOfLine(other)];
  return Shown(log.name) + " line " +
         std::to_string(contest.lines[other].line) + ": " +
         LineText(contest, other);
}

}  // namespace

// Example: say "hi" becomes "say ""hi""": each inner quote is doubled and the whole is wrapped. A
// field needing no quotes, even an empty one, is copied unchanged.
std::string CsvField(std::string_view field) {
  if (!NeedsQuotes(field)) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void WriteVerdicts(const ContestLogs& contest, const CheckResult& result,
                   TextSink* out) {
  Buffer b(out);
  b << "log,line,call,verdict,correct" << kEnd;
  // Logs in index order and lines in their stored range, so rows follow the order the logs were
  // read; logs not checked write no row.
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    if (!result.logs[l].checked) continue;
    const LogEntry& log = contest.logs[l];
    // Quoted once per log and reused for each of its rows.
    const std::string name = CsvField(log.name);
    for (uint32_t i = log.first; i < log.first + log.count; ++i) {
      const QsoLine& q = contest.lines[i];
      b << name << "," << int64_t{q.line} << ",";
      // A line without a call leaves the call column empty; CsvField is called only when quoting
      // is needed, so most calls go out without a copy.
      if (q.written != kNoCall) {
        const std::string_view call = contest.calls.Text(q.written);
        if (NeedsQuotes(call)) b << CsvField(call);
        else b << call;
      }
      b << "," << VerdictName(result.verdict[i]) << ",";
      // The last column holds the right call for a busted call and the sent code for a busted
      // exchange; other verdicts leave it empty but keep the comma before it.
      if (result.verdict[i] == Verdict::kBustedCall) {
        b << CsvField(contest.calls.Text(result.correct_call[i]));
      } else if (result.verdict[i] == Verdict::kBustedExch) {
        b << CodeText(result.correct_code[i]);
      }
      b << kEnd;
    }
  }
}

void WriteScores(const ContestLogs& contest, const CheckResult& result,
                 TextSink* out) {
  Buffer b(out);
  b << "log,callsign,claimed,qsos,credited,mults,score,clock_offset_min"
    << kEnd;
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    const LogResult& r = result.logs[l];
    if (!r.checked) continue;
    const LogEntry& log = contest.logs[l];
    b << CsvField(log.name) << "," << CsvField(contest.calls.Text(log.station))
      << ",";
    // No claimed score leaves an empty field between the commas, as in "b.log,QQ2BBB,,3,...".
    if (log.has_claimed) b << log.claimed;
    b << "," << int64_t{log.count} << "," << r.credited << "," << r.mults
      << "," << r.score << "," << int64_t{r.clock_offset} << kEnd;
  }
}

void WriteRefused(const ContestLogs& contest, TextSink* out) {
  // Sorts pointers so contest.refused keeps its own order; stable sorting keeps files of the same
  // name in the order they were refused.
  std::vector<const RefusedFile*> refused;
  for (const RefusedFile& f : contest.refused) refused.push_back(&f);
  std::stable_sort(refused.begin(), refused.end(),
                   [](const RefusedFile* a, const RefusedFile* b) {
                     return a->name < b->name;
                   });
  Buffer b(out);
  b << "log,reason" << kEnd;
  for (const RefusedFile* f : refused) {
    b << CsvField(f->name) << "," << CsvField(f->reason) << kEnd;
  }
}

// Letters, digits and '-' are kept and every other byte becomes '_', so "QQ1AAA/P" gives
// "QQ1AAA_P.txt" and "../X" gives "___X.txt"; no '/' or '.' from the call reaches the name. An
// empty call becomes "_", so the name is never just ".txt".
std::string ReportFileName(std::string_view call) {
  std::string name;
  for (char c : call) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '-';
    name += plain ? c : '_';
  }
  if (name.empty()) name = "_";
  return name + ".txt";
}

ReportIndex::ReportIndex(const ContestLogs& contest, const CheckResult& result)
    : busts_(contest.logs.size()),
      code_busts_(contest.logs.size()),
      log_of_line_(contest.lines.size(), kNoLine) {
  // Maps a call id to its checked log. Stations with no checked log stay kNoLine here, and lines
  // of unchecked logs keep kNoLine in log_of_line_.
  std::vector<uint32_t> log_of_station(contest.calls.size(), kNoLine);
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    const LogEntry& log = contest.logs[l];
    if (!result.logs[l].checked) continue;
    log_of_station[log.station] = l;
    for (uint32_t i = log.first; i < log.first + log.count; ++i) {
      log_of_line_[i] = l;
    }
  }
  // Lines are visited in index order, so each list holds its lines in the order they were read.
  for (uint32_t i = 0; i < contest.lines.size(); ++i) {
    if (log_of_line_[i] == kNoLine) continue;
    // A busted call is filed under the station actually worked (`correct_call`), whose call was
    // miscopied: in the test, b.log's line logging QQ1AAB goes to QQ1AAA's log. A busted exchange
    // goes under the station logged (`call`), whose code was miscopied. A station with no checked
    // log gets nothing.
    if (result.verdict[i] == Verdict::kBustedCall) {
      const uint32_t l = log_of_station[result.correct_call[i]];
      if (l != kNoLine) busts_[l].push_back(i);
    } else if (result.verdict[i] == Verdict::kBustedExch) {
      const uint32_t l = log_of_station[contest.lines[i].call];
      if (l != kNoLine) code_busts_[l].push_back(i);
    }
  }
}

const std::vector<uint32_t>& ReportIndex::BustsOf(uint32_t log) const {
  return busts_[log];
}

const std::vector<uint32_t>& ReportIndex::CodeBustsOf(uint32_t log) const {
  return code_busts_[log];
}

// `l` must index a checked log. One Buffer writes, in order: header and scores, clock, code, lines
// not credited, who busted the call, who busted the code.
void WriteStationReport(const ContestLogs& contest, const CheckResult& result,
                        const ReportIndex& index, uint32_t l, TextSink* out) {
  const LogEntry& log = contest.logs[l];
  const LogResult& r = result.logs[l];
  const std::string station = Shown(contest.calls.Text(log.station));
  Buffer b(out);
  b << "Cross-check of " << station << ", log " << Shown(log.name) << kEnd
    << kEnd;
  b << "Claimed score: "
    << (log.has_claimed ? std::to_string(log.claimed) : std::string("none"))
    << kEnd;
  b << "Checked score: " << r.score << " (" << Plural(r.credited, "QSO", "QSOs")
    << " credited of " << Plural(log.count, "QSO line", "QSO lines") << ", "
    << Plural(r.mults, "multiplier", "multipliers") << ")" << kEnd;
  // Zero supporting QSOs means no estimate; otherwise the sign of clock_offset chooses the word:
  // +3 reads "3 minutes fast", -1 reads "1 minute slow".
  if (r.clock_support == 0) {
    b << "Your clock: not estimated (too few QSOs confirmed by other logs); "
         "taken as right"
      << kEnd;
  } else if (r.clock_offset == 0) {
    b << "Your clock: right to the minute (from " << int64_t{r.clock_support}
      << " QSOs other logs confirm)" << kEnd;
  } else {
    const int32_t m = r.clock_offset < 0 ? -r.clock_offset : r.clock_offset;
    b << "Your clock: " << Plural(m, "minute", "minutes")
      << (r.clock_offset > 0 ? " fast" : " slow") << " (from "
      << int64_t{r.clock_support}
      << " QSOs other logs confirm); your times were corrected by it before "
         "tours and the period were judged"
      << kEnd;
  }
  const uint8_t code = result.station_code[log.station];
  // Only a code below 35, one of the district codes, is shown; any other value leaves the line
  // out.
  if (code < 35) b << "Your code: " << CodeText(code) << kEnd;

  std::vector<uint32_t> lost;
  for (uint32_t i = log.first; i < log.first + log.count; ++i) {
    // Collected first so the count can head the list.
    if (!IsCredited(result.verdict[i])) lost.push_back(i);
  }
  b << kEnd << "Not credited: " << int64_t(lost.size()) << kEnd;
  for (uint32_t i : lost) {
    b << "  line " << int64_t{contest.lines[i].line} << ": "
      << LineText(contest, i) << kEnd << "    "
      << VerdictName(result.verdict[i]) << ", "
      << WhyNotCredited(contest, result, index, i) << kEnd;
    const uint32_t other = result.other[i];
    // An invalid line shows no other log even when one is linked.
    if (other != kNoLine && result.verdict[i] != Verdict::kInvalid) {
      b << "    the other log: " << OtherLine(contest, index, other) << kEnd;
    }
  }

  const std::vector<uint32_t>& busts = index.BustsOf(l);
  b << kEnd << "Who logged your call wrong: " << int64_t(busts.size()) << kEnd;
  for (uint32_t i : busts) {
    b << "  " << OtherLine(contest, index, i) << kEnd;
    // `other[i]` of a bust is the matching line in this station's own log, shown under it when
    // there is one.
    if (result.other[i] != kNoLine) {
      b << "    your line " << int64_t{contest.lines[result.other[i]].line}
        << ": " << LineText(contest, result.other[i]) << kEnd;
    }
  }
  const std::vector<uint32_t>& code_busts = index.CodeBustsOf(l);
  b << kEnd << "Who logged your code wrong: " << int64_t(code_busts.size())
    << kEnd;
  // Only the other log's line is shown here, not a line of this log.
  for (uint32_t i : code_busts) {
    b << "  " << OtherLine(contest, index, i) << kEnd;
  }
}

}  // namespace stats::crosscheck
