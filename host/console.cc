// The stand-in host's output and error lines.
#include "host/console.h"

#include <cstdio>

namespace stats::host {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "stand_in_host: %s\n", message.c_str());
}

// fwrite passes the bytes through exactly as given.
void WriteOut(const char* bytes, size_t size) {
  std::fwrite(bytes, 1, size, stdout);
}

void WriteOut(const std::string& text) { WriteOut(text.data(), text.size()); }

std::string WindowsErrorText(DWORD code) {
  char* buffer = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text itself and stores its
  // address through the pointer it is given, so the buffer must be released with LocalFree.
  DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text =
      size > 0 && buffer != nullptr ? std::string(buffer, size) : std::string();
  if (buffer != nullptr) LocalFree(buffer);
  // Trailing line ends, blanks and dots are cut so that the code can follow. Example: "Access is
  // denied.\r\n" for 5 becomes "Access is denied (error 5)".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' ||
                           text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) text = "system error";
  return text + " (error " + std::to_string(code) + ")";
}

}  // namespace stats::host
