// The lines a person should look at before the results are final: those
// whose verdict rests on thin evidence (review.csv).
#ifndef STATS_CROSSCHECK_REVIEW_LIST_H_
#define STATS_CROSSCHECK_REVIEW_LIST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "crosscheck/check_outputs.h"
#include "crosscheck/contest_logs.h"
#include "crosscheck/cross_checker.h"
#include "crosscheck/standings.h"

namespace stats::crosscheck {

// A clock estimated from fewer confirmed QSOs than this is thin evidence.
inline constexpr uint32_t kFirmClockSupport = 5;
// A log is far more faulty than the rest when it has at least this many
// lines and its share of lines not credited is at least 3 times the
// contest's median and 15 percentage points above it.
inline constexpr uint32_t kFaultyLogMinLines = 10;

struct ReviewLine {
  uint32_t log = 0;
  uint32_t line = 0;  // index into ContestLogs::lines
  std::string why;    // short plain English; the reasons joined by "; "
  int64_t stake = 0;  // points the log wins or loses if the verdict turns
  int64_t gap = 0;    // points to the nearer neighbour in its category
};

// Every line that rests on thin evidence, once, with all its reasons:
// - BUSTED-CALL chosen among two or more stations;
// - a line of a log whose clock error (not 0) rests on fewer than
//   kFirmClockSupport QSOs, when the correction moved it into another
//   tour, matched it to a line more than the match window from its own
//   time, or put it outside the period;
// - NIL when the worked station's log holds an unconfirmed line near it:
//   us on the band and mode up to 15 minutes apart, a call one slip from
//   ours at that time, or us at that time on another band or mode;
// - NIL, BUSTED-CALL and BUSTED-EXCH lines of a far more faulty log.
// Ordered by how much they could change a placing: stake / (gap + 1)
// highest first (equal ratios: the larger stake, then the log's order and
// the line's). The stake of a line is 1 point, plus 3 when its received
// code on its band is a multiplier that hinges on it (for a line not
// credited: no credited line of the log has that code on that band; for a
// credited one: it is the only one).
std::vector<ReviewLine> FindReviewLines(const ContestLogs& contest,
                                        const CheckResult& result,
                                        const Standings& standings);

// "log,line,call,verdict,why" and one row per ReviewLine, in their order;
// RFC 4180, CR LF rows.
void WriteReview(const ContestLogs& contest, const CheckResult& result,
                 const std::vector<ReviewLine>& lines, TextSink* out);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_REVIEW_LIST_H_
