// logcheck: checks a finished contest log (Cabrillo or ADIF) against the
// contest's rules before it is sent, and prints what the robot would strike.
// The Windows entry point: the arguments come wide (wmain) and go on as
// UTF-8, so that no file name is lost to the ANSI code page. Double-clicked
// or given a dropped log, it asks for the log and opens the page itself.
#include <string>
#include <vector>

#include "logcheck/logcheck_run.h"
#include "platform/program_arguments_win32.h"

int wmain(int argc, wchar_t** argv) {
  return stats::logcheck::RunLogcheckProgram(stats::Utf8Arguments(argc, argv),
                                             &stats::SystemDesktop());
}
