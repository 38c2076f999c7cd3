// The logcheck program: its command line, reading the log, the reports and
// the exit status, apart from how the system hands over the arguments.
#ifndef STATS_LOGCHECK_LOGCHECK_RUN_H_
#define STATS_LOGCHECK_LOGCHECK_RUN_H_

#include <cstdint>
#include <string>
#include <vector>

namespace stats::logcheck {

// Exit statuses, as the usage text and the operator's guide list them.
inline constexpr int kExitClean = 0;         // no findings
inline constexpr int kExitFindings = 1;      // findings listed
inline constexpr int kExitNotALog = 2;       // bad arguments, or no log read
inline constexpr int kExitPageNotWritten = 4;  // report printed, no page

// Logs larger than this are refused before they are read: a contest log of
// a million QSOs is some 80 MB.
inline constexpr int64_t kLargestLog = int64_t{512} << 20;

// Runs logcheck with `args` (the arguments after the program's name, UTF-8
// file names). The report goes to `out`, error lines to `err`. Returns the
// exit status. No exception leaves it: a log too large for memory is
// refused like one too large to read. `largest_log` is kLargestLog but for
// tests.
int RunLogcheck(const std::vector<std::string>& args, std::string* out,
                std::string* err, int64_t largest_log = kLargestLog);

}  // namespace stats::logcheck

#endif  // STATS_LOGCHECK_LOGCHECK_RUN_H_
