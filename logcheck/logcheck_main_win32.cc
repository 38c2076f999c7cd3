// logcheck: checks a finished contest log (Cabrillo or ADIF) against the
// contest's rules before it is sent, and prints what the robot would strike.
// The Windows entry point: the arguments come wide (wmain) and go on as
// UTF-8, so that no file name is lost to the ANSI code page.
#include <cstdio>
#include <string>
#include <vector>

#include "logcheck/logcheck_run.h"
#include "platform/program_arguments_win32.h"

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> args = stats::Utf8Arguments(argc, argv);
  std::string out, err;
  const int status = stats::logcheck::RunLogcheck(args, &out, &err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
