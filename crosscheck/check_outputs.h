// The cross-check's files: verdicts.csv, scores.csv, refused.csv and one
// plain-text report per station.
#ifndef STATS_CROSSCHECK_CHECK_OUTPUTS_H_
#define STATS_CROSSCHECK_CHECK_OUTPUTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/contest_logs.h"
#include "crosscheck/cross_checker.h"

namespace stats::crosscheck {

// Where an output goes, in pieces; the program writes a file, the tests
// keep the bytes.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

class StringSink : public TextSink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Collects small pieces and hands them on in large ones.
class BufferedSink {
 public:
  explicit BufferedSink(TextSink* out) : out_(out) { text_.reserve(kChunk + 4096); }
  ~BufferedSink() { Flush(); }
  BufferedSink& operator<<(std::string_view s) {
    text_.append(s);
    if (text_.size() >= kChunk) Flush();
    return *this;
  }
  BufferedSink& operator<<(int64_t v) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
      *--at = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0) *--at = '-';
    return *this << std::string_view(at, static_cast<size_t>(end - at));
  }
  void Flush() {
    if (!text_.empty()) out_->Write(text_);
    text_.clear();
  }

 private:
  static constexpr size_t kChunk = size_t{1} << 20;
  TextSink* out_;
  std::string text_;
};

// `field` as one CSV field (RFC 4180): in double quotes, with its quotes
// doubled, when it holds a comma, a quote, CR or LF; else as it is.
std::string CsvField(std::string_view field);

// "log,line,call,verdict,correct" and one row per line of every checked
// log, logs in the order read, lines in file order. Rows end in CR LF.
void WriteVerdicts(const ContestLogs& contest, const CheckResult& result,
                   TextSink* out);

// "log,callsign,claimed,qsos,credited,mults,score,clock_offset_min" and one
// row per checked log.
void WriteScores(const ContestLogs& contest, const CheckResult& result,
                 TextSink* out);

// "log,reason" and one row per refused file, by name.
void WriteRefused(const ContestLogs& contest, TextSink* out);

// A station's reports are named by its call with '/' (and any byte a file
// name cannot hold) as '_': ReportBaseName; the plain text adds ".txt".
std::string ReportBaseName(std::string_view call);
std::string ReportFileName(std::string_view call);

// Lines of other logs that concern a station: who busted its call and who
// miscopied its code. Built once for all reports.
class ReportIndex {
 public:
  ReportIndex(const ContestLogs& contest, const CheckResult& result);
  const std::vector<uint32_t>& BustsOf(uint32_t log) const;
  const std::vector<uint32_t>& CodeBustsOf(uint32_t log) const;
  uint32_t LogOfLine(uint32_t line) const { return log_of_line_[line]; }

 private:
  std::vector<std::vector<uint32_t>> busts_, code_busts_;
  std::vector<uint32_t> log_of_line_;
};

// The texts both station reports show, plain (a log's texts with control
// bytes as '?', cut after 40 bytes; not escaped for a page):
// a band as "80 m"; one QSO line (time, band, mode, call, codes); why a
// line is not credited (empty for a credited one); a line of another log
// with its file and line; the clock sentence.
std::string BandText(const ContestLogs& contest, uint8_t band);
// "1 QSO", "2 QSOs": a count with its noun.
std::string Plural(int64_t n, const char* one, const char* many);
std::string QsoLineText(const ContestLogs& contest, uint32_t line);
std::string NotCreditedWhy(const ContestLogs& contest,
                           const CheckResult& result, const ReportIndex& index,
                           uint32_t line);
std::string OtherLineText(const ContestLogs& contest, const ReportIndex& index,
                          uint32_t other);
std::string ClockText(const LogResult& log);

// The station report of one checked log: what was not credited and why,
// with the other log's line; who miscopied the call or the code; the clock
// error; claimed against checked score. CR LF line ends.
void WriteStationReport(const ContestLogs& contest, const CheckResult& result,
                        const ReportIndex& index, uint32_t log,
                        TextSink* out);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CHECK_OUTPUTS_H_
