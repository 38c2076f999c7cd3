// logcheck: checks a finished contest log (Cabrillo or ADIF) against the
// contest's rules before it is sent, and prints what the robot would strike.
// The POSIX entry point: the arguments are the file names' bytes.
#include <string>
#include <vector>

#include "logcheck/logcheck_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return stats::logcheck::RunLogcheckProgram(args, &stats::SystemDesktop());
}
