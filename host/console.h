// What the stand-in host says: results on stdout as raw bytes, one-line
// errors on stderr, and the exit codes of host/README.md.
#ifndef STATS_HOST_CONSOLE_H_
#define STATS_HOST_CONSOLE_H_

#include <windows.h>

#include <cstddef>
#include <string>

namespace stats::host {

constexpr int kExitOk = 0;
constexpr int kExitInternal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLog = 3;
constexpr int kExitPlugin = 4;

// A failure that ends the run: one line on stderr and an exit code.
struct Failure {
  int exit_code;
  std::string message;
};

// "stand_in_host: <message>" and a line end on stderr.
void PrintError(const std::string& message);

// Results go to stdout as raw bytes (cp1251, CR LF kept as they are).
void WriteOut(const char* bytes, size_t size);
void WriteOut(const std::string& text);

// The system's text for a Windows error code, with the code itself.
std::string WindowsErrorText(DWORD code);

}  // namespace stats::host

#endif  // STATS_HOST_CONSOLE_H_
