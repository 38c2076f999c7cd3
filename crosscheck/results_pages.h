// The results as pages to publish: index.html (the results by category and
// a summary of the contest) and one page per station, reports/<CALL>.html.
#ifndef STATS_CROSSCHECK_RESULTS_PAGES_H_
#define STATS_CROSSCHECK_RESULTS_PAGES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crosscheck/check_outputs.h"
#include "crosscheck/contest_logs.h"
#include "crosscheck/cross_checker.h"
#include "crosscheck/standings.h"

namespace stats::crosscheck {

// "<CALL>.html": ReportBaseName, so beside the plain-text report.
std::string StationPageName(std::string_view call);

// The index: a summary (logs received, checked and refused with the
// refused files, QSO lines, the share of each verdict, the most-worked
// stations, the busiest hour by UTC, `review_lines` lines in review.csv),
// then one table per category in the order of `standings`: place, call
// (linked to its page), district code, claimed and checked score, QSO
// lines, credited QSOs, share lost, multipliers, clock error. UTF-8, self-
// contained; every text of a log escaped.
void WriteResultsIndex(const ContestLogs& contest, const CheckResult& result,
                       const Standings& standings, size_t review_lines,
                       TextSink* out);

// One station's page: its scores, place and clock; claimed against checked
// score band by band (claimed as the plug-in counts the log's own lines);
// QSOs per hour by band (by corrected time); every line not credited with
// the reason and the other log's line; who logged its call or its code
// wrong. Links back to ../index.html.
void WriteStationPage(const ContestLogs& contest, const CheckResult& result,
                      const ReportIndex& index, const Standings& standings,
                      uint32_t log, TextSink* out);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_RESULTS_PAGES_H_
