// logcheck: checks a finished contest log (Cabrillo or ADIF) against the
// contest's rules before it is sent, and prints what the robot would strike.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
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

bool ReadFile(const std::string& path, std::string* text, std::string* why) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *why = std::strerror(errno);
    return false;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) {
    *why = "read error";
    return false;
  }
  *text = std::move(bytes).str();
  return true;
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
    std::ofstream page(html_path, std::ios::binary | std::ios::trunc);
    const std::string html = HtmlReport(log_path, log, report);
    page.write(html.data(), static_cast<std::streamsize>(html.size()));
    page.close();
    if (!page) return Fail(html_path + ": cannot write the page");
  }
  std::fflush(stdout);
  return report.findings.empty() ? 0 : 1;
}
