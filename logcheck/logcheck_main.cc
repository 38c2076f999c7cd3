// logcheck: checks a finished contest log (Cabrillo or ADIF) against the
// contest's rules before it is sent, and prints what the robot would strike.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "logcheck/log_checker.h"
#include "logcheck/log_reader.h"
#include "logcheck/report_writers.h"

namespace {

constexpr char kUsage[] =
    "usage: logcheck LOG [--json] [--html FILE]\n"
    "  LOG          a Cabrillo (.cbr) or ADIF (.adi) log of the contest\n"
    "  --json       print the report as JSON instead of text\n"
    "  --html FILE  also write the report as a self-contained HTML page\n"
    "exit status: 0 no findings, 1 findings, 2 the file cannot be read as a "
    "log\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "logcheck: %s\n", message.c_str());
  return 2;
}

// The program reads and writes through stdio: the C++ streams would bring
// their locale machinery into the Windows program, most of its size.
bool ReadFile(const std::string& path, std::string* text, std::string* why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *why = std::strerror(errno);
    return false;
  }
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text->append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    *why = "read error";
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  std::string log_path, html_path;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--html" && i + 1 < argc) {
      html_path = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && log_path.empty()) {
      log_path = arg;
    } else {
      std::fprintf(stderr, "logcheck: bad argument: %s\n%s", arg.c_str(),
                   kUsage);
      return 2;
    }
  }
  if (log_path.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  std::string text, why;
  if (!ReadFile(log_path, &text, &why)) {
    return Fail(log_path + ": cannot open: " + why);
  }
  stats::logcheck::LoadedLog log;
  stats::logcheck::ReadError error;
  if (!stats::logcheck::ReadLog(std::move(text), log_path, &log, &error)) {
    return Fail(log_path + ": " + error.message);
  }
  const stats::logcheck::CheckReport report = stats::logcheck::CheckLog(log);
  const std::string out = json ? JsonReport(log_path, log, report)
                               : TextReport(log_path, log, report);
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (!html_path.empty()) {
    if (!WriteFile(html_path, HtmlReport(log_path, log, report))) {
      return Fail(html_path + ": cannot write the page");
    }
  }
  std::fflush(stdout);
  return report.findings.empty() ? 0 : 1;
}
