// logcheck: checks a finished contest log (Cabrillo or ADIF) against the
// contest's rules before it is sent, and prints what the robot would strike.
// The Windows entry point: the arguments come wide (wmain) and go on as
// UTF-8, so that no file name is lost to the ANSI code page.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "logcheck/logcheck_run.h"

namespace {

std::string Utf8(const wchar_t* wide) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string utf8(static_cast<size_t>(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], length, nullptr,
                      nullptr);
  return utf8;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
  std::string out, err;
  const int status = stats::logcheck::RunLogcheck(args, &out, &err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
