// Files into the contest: what is a log of this contest, what is refused
// and why, and which log of a station is checked when it sent two.
#ifndef STATS_CROSSCHECK_CONTEST_INTAKE_H_
#define STATS_CROSSCHECK_CONTEST_INTAKE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Reads a file for AddLogFiles: its bytes, or false and why not. Called
// from two threads at once.
using LogFileReader =
    std::function<bool(size_t index, std::string* bytes, std::string* why)>;

// Reads the files named `names` (by index, with `read`) and adds each as
// AddLogFile does, or lists it as refused with the reason `read` gives.
// The contest comes out exactly as taking them one after another in this
// order would make it; the two halves are read and converted at once, on
// two threads. `progress` (may be empty) is called on the calling thread
// now and then with the files and QSO lines taken so far. May throw
// std::bad_alloc.
void AddLogFiles(const std::vector<std::string>& names,
                 const LogFileReader& read, ContestLogs* contest,
                 const std::function<void(size_t files, size_t lines)>&
                     progress = {});

// Lists `name` as refused with `reason`.
void RefuseFile(std::string_view name, std::string reason,
                ContestLogs* contest);

// Of two or more logs of one station, the one with the most QSO lines is
// checked (the first read on a tie); each other one is marked with the
// name of the checked one and listed as refused.
void SettleStations(ContestLogs* contest);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CONTEST_INTAKE_H_
