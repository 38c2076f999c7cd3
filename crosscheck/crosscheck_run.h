// The crosscheck program apart from its entry point, so that the POSIX and
// the Windows entry points share it.
#ifndef STATS_CROSSCHECK_CROSSCHECK_RUN_H_
#define STATS_CROSSCHECK_CROSSCHECK_RUN_H_

#include <string>
#include <vector>

namespace stats::crosscheck {

// Runs the program over its arguments (without the program's name; file
// names in UTF-8 on Windows). Writes the outputs into the --out folder and
// messages to stderr. Returns the exit status: 0 every file was read, 1 some
// file was refused, 2 a usage or output error.
int RunCrosscheck(const std::vector<std::string>& args);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CROSSCHECK_RUN_H_
