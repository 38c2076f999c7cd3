// logcheck: checks a finished contest log (Cabrillo or ADIF) against the
// contest's rules before it is sent, and prints what the robot would strike.
// The POSIX entry point: the arguments are the file names' bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "logcheck/logcheck_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int status = stats::logcheck::RunLogcheck(args, &out, &err);
  // The program writes through stdio: the C++ streams would bring their
  // locale machinery into the Windows program, most of its size.
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
