// The logcheck program: its command line, reading the log, the reports and
// the exit status, apart from how the system hands over the arguments.
#ifndef STATS_LOGCHECK_LOGCHECK_RUN_H_
#define STATS_LOGCHECK_LOGCHECK_RUN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop_start.h"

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

// The page of a log checked from the desktop: the log's whole name with
// ".html" added, so it sits beside the log and never replaces it
// (C:\Logs\UA1ABC.cbr gives C:\Logs\UA1ABC.cbr.html).
std::string PageBesideLog(const std::string& log_path);

// logcheck as started from the desktop. `logs` are the files dropped onto
// it (or the one opened with it); when there are none it asks `desktop` for
// one, and a cancelled dialog checks nothing (kExitNotALog). Each log is
// checked as `logcheck LOG --html PageBesideLog(LOG)`, and a page written
// is opened in the default browser. The reports and where each page went go
// to `out`, errors to `err`. Returns the worst exit status of the logs.
// Waits for no key: that is the caller's last step.
int RunLogcheckFromDesktop(const std::vector<std::string>& logs,
                           Desktop* desktop, std::string* out,
                           std::string* err);

// The whole program as its entry points run it, printing to stdout and
// stderr. Started from the desktop with no option among `args`, it runs
// RunLogcheckFromDesktop; otherwise RunLogcheck, as from a prompt. Started
// from the desktop either way, it waits for a key before it returns, so
// that the console window stays open to be read.
int RunLogcheckProgram(const std::vector<std::string>& args, Desktop* desktop);

}  // namespace stats::logcheck

#endif  // STATS_LOGCHECK_LOGCHECK_RUN_H_
