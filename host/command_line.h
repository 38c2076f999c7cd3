// The stand-in host's command line: score or check, and their options.
#ifndef STATS_HOST_COMMAND_LINE_H_
#define STATS_HOST_COMMAND_LINE_H_

#include <windows.h>

#include <string>
#include <vector>

namespace stats::host {

extern const char kUsage[];

struct Options {
  std::string command;  // "score" or "check"
  std::string log_path;
  std::string my_call;
  bool cabrillo = false;
  WPARAM dialog_answer = 0;  // IDOK, IDCANCEL, or 0: left to a person
  std::vector<std::string> removals;
  std::string check_call;
  std::string check_mode;
  std::string check_band;
  bool trace = false;
};

// Throws Failure (kExitUsage) for a command line that is not one of kUsage.
Options ParseCommandLine(int argc, char** argv);

}  // namespace stats::host

#endif  // STATS_HOST_COMMAND_LINE_H_
