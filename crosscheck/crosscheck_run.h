// The crosscheck program apart from its entry point, so that the POSIX and
// the Windows entry points share it.
#ifndef STATS_CROSSCHECK_CROSSCHECK_RUN_H_
#define STATS_CROSSCHECK_CROSSCHECK_RUN_H_

#include <string>
#include <vector>

#include "platform/desktop_start.h"

namespace stats::crosscheck {

// Runs the program over its arguments (without the program's name; file
// names in UTF-8 on Windows). Writes the outputs into the --out folder and
// messages to stderr. Returns the exit status: 0 every file was read, 1 some
// file was refused, 2 a usage or output error.
int RunCrosscheck(const std::vector<std::string>& args);

// The results folder of a folder of logs checked from the desktop: beside
// it, its name with "-results" added (C:\Contest\Logs gives
// C:\Contest\Logs-results, also when given as C:\Contest\Logs\); for a
// drive's root (D:\), the folder crosscheck-results in it.
std::string ResultsBesideFolder(const std::string& folder);

// The page opened after a check from the desktop, in the results folder.
inline constexpr char kIndexPage[] = "index.html";

// crosscheck as started from the desktop. `paths` are the items dropped
// onto it: one folder of logs; with none it asks `desktop` for the folder,
// and a cancelled dialog checks nothing. The folder is checked as
// `crosscheck --out ResultsBesideFolder(FOLDER) FOLDER`; when the check
// wrote its outputs, the results folder's index.html (a page linking the
// outputs when the check wrote none) opens in the default browser. Prints
// where the results went. Returns RunCrosscheck's status, 2 when nothing
// was checked. Waits for no key: that is the caller's last step.
int RunCrosscheckFromDesktop(const std::vector<std::string>& paths,
                             Desktop* desktop);

// The whole program as its entry points run it. Started from the desktop
// with no option among `args`, it runs RunCrosscheckFromDesktop; otherwise
// RunCrosscheck, as from a prompt. Started from the desktop either way, it
// waits for a key before it returns, so the console window can be read.
int RunCrosscheckProgram(const std::vector<std::string>& args,
                         Desktop* desktop);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CROSSCHECK_RUN_H_
