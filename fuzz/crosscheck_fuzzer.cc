// crosscheck over several small logs at once, of any bytes: the reader,
// the intake, the matcher and every output. The input is one byte of
// options, then the logs separated by the line "=====" (each log's first
// byte picks its file name). Checks that every file is either checked or
// refused, that every line gets one verdict row, and that the results hold
// together (scores add up, links between lines go both ways).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/check_outputs.h"
#include "crosscheck/contest_intake.h"
#include "crosscheck/cross_checker.h"
#include "crosscheck/results_pages.h"
#include "crosscheck/review_list.h"
#include "crosscheck/standings.h"
#include "fuzz/fuzz_support.h"

namespace {

// The first byte of a log, modulo 8, picks a name. "a.cbr" appears twice, and some names hold a
// slash, a comma or a quote. Appending the file counter keeps the full names distinct, for example
// "a.cbr0" and "a.cbr3".
constexpr const char* kNames[] = {"a.cbr", "b.adi", "c.log", "D.ADIF",
                                  "e/f.txt", "g,h.cbr", "a.cbr", "q\"q.log"};

size_t CountRows(const std::string& text) {
  size_t rows = 0;
  // The search resumes past each pair, so "\r\n\r\n" counts 2. A last row without CR LF is not
  // counted.
  for (size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++rows;
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace stats::crosscheck;
  using stats::fuzz::Check;
  // The options byte needs at least one byte of input.
  if (size == 0) return 0;
  const uint8_t options_byte = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<std::string_view> pieces;
  size_t pos = 0;
  // At most eight pieces are taken. If the eighth piece ends at a separator, the text after that
  // separator is dropped.
  while (pieces.size() < 8) {
    // The separator needs an LF on both sides, so "=====\n" at the very start of the input does
    // not cut. The 7 skipped characters are the separator's length.
    const size_t cut = input.find("\n=====\n", pos);
    if (cut == std::string_view::npos) {
      pieces.push_back(input.substr(pos));
      break;
    }
    pieces.push_back(input.substr(pos, cut - pos));
    pos = cut + 7;
  }

  ContestLogs contest;
  size_t files = 0;
  for (std::string_view piece : pieces) {
    // Empty pieces are not counted in files. The first byte picks the name and is not part of the
    // log.
    if (piece.empty()) continue;
    const std::string name = kNames[static_cast<uint8_t>(piece[0]) % 8];
    AddLogFile(std::string(piece.substr(1)), name + std::to_string(files), &contest);
    ++files;
  }
  // Stations are settled once, after every file has been added and before checking.
  SettleStations(&contest);
  CheckOptions options;
  if (options_byte & 1) {
    // Bit 0 sets a window from a fixed start minute, lasting 60 times (1 plus the high nibble)
    // minutes. Byte 0x31 gives 4 hours, that is 240 minutes.
    options.start = MinuteOfDateTime("2012-03-03", "1200");
    options.end = options.start + 60 * (1 + (options_byte >> 4));
  }
  const CheckResult result = CheckContest(contest, options);

  size_t checked = 0, checked_lines = 0;
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    const LogEntry& log = contest.logs[l];
    const LogResult& r = result.logs[l];
    Check(r.checked == log.refused_for.empty(), "log", "checked flag");
    if (!r.checked) continue;
    ++checked;
    checked_lines += log.count;
    // For example, 10 credited QSOs and 4 mults give 22.
    Check(r.score == r.credited + 3 * r.mults, "score", "not QSOs + 3 x mults");
    Check(r.credited <= static_cast<int64_t>(log.count), "score", "credited > lines");
    int64_t credited = 0;
    for (uint32_t i = log.first; i < log.first + log.count; ++i) {
      const Verdict v = result.verdict[i];
      credited += IsCredited(v);
      if (v == Verdict::kBustedCall) {
        Check(result.correct_call[i] < contest.calls.size(), "bust", "no call");
      }
      if (v == Verdict::kBustedExch) {
        Check(result.correct_code[i] < 35, "bust", "no code");
      }
      Check((v == Verdict::kInvalid) ==
                (result.invalid_reason[i] != InvalidReason::kNone),
            "invalid", "reason without INVALID");
      const uint32_t o = result.other[i];
      // Links are only required to go both ways between OK lines.
      if (o != kNoLine && v == Verdict::kOk) {
        Check(result.other[o] == i, "link", "one-way link between lines");
      }
    }
    Check(credited == r.credited, "score", "credited lines");
  }
  // Each non-empty piece counts once and must end up either as a checked log or as a refusal.
  Check(checked + contest.refused.size() == files, "files",
        "a file neither checked nor refused");

  StringSink verdicts, scores, refused;
  WriteVerdicts(contest, result, &verdicts);
  WriteScores(contest, result, &scores);
  WriteRefused(contest, &refused);
  // A call or name may hold a line break inside quotes, so rows are counted
  // only where none can.
  bool plain = true;
  for (char c : verdicts.text + scores.text) {
    if (c == '"') plain = false;
  }
  if (plain) {
    // Verdicts give one row per checked line and scores one per checked log, each plus one more
    // row.
    Check(CountRows(verdicts.text) == checked_lines + 1, "verdicts", "row count");
    Check(CountRows(scores.text) == checked + 1, "scores", "row count");
  }
  // The index and the standings are built once and shared by every station page below.
  const ReportIndex index(contest, result);
  const Standings standings = RankByCategory(contest, result);
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    if (!result.logs[l].checked) continue;
    StringSink report;
    WriteStationReport(contest, result, index, l, &report);
    Check(report.text.rfind("Cross-check of ", 0) == 0, "report", "no title");
    Check(ReportFileName(contest.calls.Text(contest.logs[l].station)).find('/') ==
              std::string::npos,
          "report", "a slash in the file name");
    StringSink page;
    WriteStationPage(contest, result, index, standings, l, &page);
    Check(page.text.size() >= 16 &&
              page.text.compare(page.text.size() - 16, 16,
                                "</body>\n</html>\n") == 0,
          "page", "station page not ended");
  }
  // Every line of review.csv names a checked line, once.
  const std::vector<ReviewLine> review =
      FindReviewLines(contest, result, standings);
  // The bitmap marks each listed line, so a second mention of the same line fails.
  std::vector<bool> listed(contest.lines.size(), false);
  for (const ReviewLine& r : review) {
    Check(r.line < contest.lines.size() && !listed[r.line], "review",
          "a line listed twice or out of range");
    listed[r.line] = true;
    Check(result.logs[r.log].checked && !r.why.empty(), "review",
          "an unchecked log or no reason");
  }
  StringSink review_csv, index_page;
  WriteReview(contest, result, review, &review_csv);
  // The review count handed to the index page is the size of the list checked above.
  WriteResultsIndex(contest, result, standings, review.size(), &index_page);
  Check(index_page.text.rfind("<!DOCTYPE html>", 0) == 0, "index", "no page");
  return 0;
}
