// Files into the contest: what is a log of this contest, what is refused
// and why, and which log of a station is checked when it sent two.
#ifndef STATS_CROSSCHECK_CONTEST_INTAKE_H_
#define STATS_CROSSCHECK_CONTEST_INTAKE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "crosscheck/contest_logs.h"

namespace stats::crosscheck {

// Files larger than this are refused unread: a log of 3 million QSO lines
// is more than any station makes in a contest.
inline constexpr size_t kMaxLogBytes = size_t{256} << 20;

// Adds the file `name` with its bytes, or lists it in `contest->refused`:
// binary data, not a Cabrillo or ADIF log, no station named, or no QSO line
// with a district code received (a log of another contest). Returns true
// when the log was added.
bool AddLogFile(std::string bytes, std::string_view name,
                ContestLogs* contest);

// Lists `name` as refused with `reason`.
void RefuseFile(std::string_view name, std::string reason,
                ContestLogs* contest);

// Of two or more logs of one station, the one with the most QSO lines is
// checked (the first read on a tie); each other one is marked with the
// name of the checked one and listed as refused.
void SettleStations(ContestLogs* contest);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CONTEST_INTAKE_H_
