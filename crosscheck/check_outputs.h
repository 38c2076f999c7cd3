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

// The report's file name: the call with '/' (and any byte a file name
// cannot hold) as '_', then ".txt".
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

// The station report of one checked log: what was not credited and why,
// with the other log's line; who miscopied the call or the code; the clock
// error; claimed against checked score. CR LF line ends.
void WriteStationReport(const ContestLogs& contest, const CheckResult& result,
                        const ReportIndex& index, uint32_t log,
                        TextSink* out);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CHECK_OUTPUTS_H_
