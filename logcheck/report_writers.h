// The three forms of logcheck's report: terminal text, JSON and an HTML page.
#ifndef STATS_LOGCHECK_REPORT_WRITERS_H_
#define STATS_LOGCHECK_REPORT_WRITERS_H_

#include <string>
#include <string_view>

#include "logcheck/log_checker.h"

namespace stats::logcheck {

// The findings, one line each ("line 12: ...: <the QSO's fields>"), then the
// per-band table of both scores and the two score lines. Texts from the log
// keep their bytes (code page 1251); control bytes show as "?". "\n" ends
// every line.
std::string TextReport(std::string_view file_name, const FinishedLog& log,
                       const CheckReport& report);

// One JSON object (UTF-8, the log's cp1251 texts converted), ending in "\n".
std::string JsonReport(std::string_view file_name, const FinishedLog& log,
                       const CheckReport& report);

// A self-contained HTML page (UTF-8; no script, no outside file): the
// findings, the per-band table, QSOs per hour by band as an inline SVG chart
// and the 35 district codes by band.
std::string HtmlReport(std::string_view file_name, const FinishedLog& log,
                       const CheckReport& report);

}  // namespace stats::logcheck

#endif  // STATS_LOGCHECK_REPORT_WRITERS_H_
