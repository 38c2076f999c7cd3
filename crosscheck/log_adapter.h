// The one place where a log read by the shared log reader becomes the
// cross-check's compact records; nothing else in crosscheck/ knows the
// reader's types.
#ifndef STATS_CROSSCHECK_LOG_ADAPTER_H_
#define STATS_CROSSCHECK_LOG_ADAPTER_H_

#include <string>
#include <string_view>

#include "crosscheck/contest_logs.h"

namespace stats::crosscheck {

// Reads `bytes` as a Cabrillo or ADIF log named `name` and appends it to
// `contest` (its LogEntry and its QSO lines); the text is released before
// the call returns. The station is the CALLSIGN: (ADIF: the own call), else
// the call most of its QSO lines give as their own. Returns false, leaving
// `contest` as it was, with `why` in plain words when the bytes are not a
// log or name no station.
bool ConvertLog(std::string bytes, std::string_view name,
                ContestLogs* contest, std::string* why);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_LOG_ADAPTER_H_
