// The logcheck program apart from its entry point.
#include "logcheck/logcheck_run.h"

#include <cstdio>
#include <new>

#include "logcheck/log_checker.h"
#include "platform/program_files.h"
#include "logcheck/report_writers.h"
#include "logfile/finished_log.h"

namespace stats::logcheck {
namespace {

// The usage text goes to `out` for --help and to `err` after a bad or missing argument; the exit
// statuses it lists are the constants of logcheck_run.h.
constexpr char kUsage[] =
    "usage: logcheck LOG [--json] [--html FILE]\n"
    "  LOG          a Cabrillo (.cbr) or ADIF (.adi) log of the contest\n"
    "  --json       print the report as JSON instead of text\n"
    "  --html FILE  also write the report as a self-contained HTML page\n"
    "exit status: 0 no findings, 1 findings, 2 the file cannot be read as a "
    "log, 4 the page could not be written\n";

// Why a log could not be read, as one line.
enum class ReadOutcome { kRead, kFailed };

// The log's bytes: its head first, so that a file that is no log is told
// from its first bytes, then the whole file when it may be one.
ReadOutcome ReadLogBytes(const std::string& path, int64_t largest_log,
                         std::string* text, std::string* why) {
  std::FILE* file = OpenProgramFile(path, "rb", why);
  if (file == nullptr) {
    *why = "cannot open: " + *why;
    return ReadOutcome::kFailed;
  }
  // The head holds at most kLogHeadSize bytes and is cut back to what fread returned, so a file
  // shorter than that gives a shorter head.
  std::string head(logfile::kLogHeadSize, '\0');
  head.resize(std::fread(&head[0], 1, head.size(), file));
  if (std::ferror(file) != 0) {
    std::fclose(file);
    *why = "read error";
    return ReadOutcome::kFailed;
  }
  // MayBeLog judges from the head alone and fills `why`, so a three-gigabyte file that is no log
  // costs only this first read.
  if (!logfile::MayBeLog(head, why)) {
    std::fclose(file);
    return ReadOutcome::kFailed;
  }
  // The size is checked before the rest is read: with a limit of 4096, a 5000-byte Cabrillo file
  // is refused here with both numbers in the message.
  const int64_t size = ProgramFileSize(file);
  if (size > largest_log) {
    std::fclose(file);
    *why = "the file is too large for a log (" + std::to_string(size) +
           " bytes; at most " + std::to_string(largest_log) + ")";
    return ReadOutcome::kFailed;
  }
  *text = std::move(head);
  // Reserving the whole size up front avoids regrowing the string; a size of zero or less reserves
  // nothing.
  if (size > 0) text->reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  size_t got;
  // Reading goes on from where the head ended, in 64 KiB chunks, until fread returns 0.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // The running total is checked again on each chunk, so bytes beyond what ProgramFileSize
    // counted are still refused.
    if (static_cast<int64_t>(text->size() + got) > largest_log) {
      std::fclose(file);
      *why = "the file is too large for a log (more than " +
             std::to_string(largest_log) + " bytes)";
      return ReadOutcome::kFailed;
    }
    text->append(buffer, got);
  }
  // fread returning 0 means either end of file or an error; ferror tells them apart.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    *why = "read error";
    return ReadOutcome::kFailed;
  }
  return ReadOutcome::kRead;
}

bool WritePage(const std::string& path, const std::string& bytes,
               std::string* why) {
  // OpenProgramFile fills `why` itself when it fails.
  std::FILE* file = OpenProgramFile(path, "wb", why);
  if (file == nullptr) return false;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is checked as well, because buffered bytes may fail to reach the disk only when the
  // file is closed.
  if (std::fclose(file) != 0 || !written) {
    *why = "write error (disk full?)";
    return false;
  }
  return true;
}

// Appends one "logcheck: " line and hands back `status`, so each failure in Run is a single
// return.
int Fail(std::string* err, const std::string& line, int status) {
  *err += "logcheck: " + line + "\n";
  return status;
}

int Run(const std::vector<std::string>& args, std::string* out,
        std::string* err, int64_t largest_log) {
  std::string log_path, html_path;
  bool json = false;
  // One pass over the arguments: the first that does not start with '-' is the log, and a second
  // such argument is a bad argument. For "--html --json LOG", --html has no usable name after it,
  // falls to the last branch and gives status 2.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--html" && i + 1 < args.size() &&
               !args[i + 1].empty() && args[i + 1][0] != '-') {
      // An option is never taken for the page's name.
      html_path = args[++i];
    } else if (arg == "--help" || arg == "-h") {
      *out += kUsage;
      return kExitClean;
    } else if (!arg.empty() && arg[0] != '-' && log_path.empty()) {
      log_path = arg;
    } else {
      *err += "logcheck: bad argument: " + ShownFileName(arg) + "\n" + kUsage;
      return kExitNotALog;
    }
  }
  if (log_path.empty()) {
    *err += kUsage;
    return kExitNotALog;
  }
  const std::string shown_log = ShownFileName(log_path);
  if (!html_path.empty() &&
      (html_path == log_path || SameProgramFile(html_path, log_path))) {
    return Fail(err,
                ShownFileName(html_path) +
                    ": the page would replace the log it checks; name "
                    "another file",
                kExitNotALog);
  }

  // `why` is reused later for the page's write error.
  std::string text, why;
  if (ReadLogBytes(log_path, largest_log, &text, &why) !=
      ReadOutcome::kRead) {
    return Fail(err, shown_log + ": " + why, kExitNotALog);
  }
  logfile::FinishedLog log;
  logfile::ReadError error;
  if (!logfile::ReadFinishedLog(std::move(text), log_path, &log, &error)) {
    return Fail(err, shown_log + ": " + error.message, kExitNotALog);
  }
  // The report goes to `out` before the page is written, so an unwritable page still leaves the
  // printed report and gives status 4.
  const CheckReport report = CheckLog(log);
  *out += json ? JsonReport(shown_log, log, report)
               : TextReport(shown_log, log, report);
  if (!html_path.empty() &&
      !WritePage(html_path, HtmlReport(shown_log, log, report), &why)) {
    return Fail(err,
                ShownFileName(html_path) + ": cannot write the page: " + why,
                kExitPageNotWritten);
  }
  return report.findings.empty() ? kExitClean : kExitFindings;
}

}  // namespace

int RunLogcheck(const std::vector<std::string>& args, std::string* out,
                std::string* err, int64_t largest_log) {
  // Every exception stops here: bad_alloc is told as a log too large for memory, anything else as
  // an internal error, and both give kExitNotALog.
  try {
    return Run(args, out, err, largest_log);
  } catch (const std::bad_alloc&) {
    *err += "logcheck: the log is too large to check in this computer's "
            "memory\n";
  } catch (...) {
    *err += "logcheck: the log could not be checked (internal error)\n";
  }
  return kExitNotALog;
}

std::string PageBesideLog(const std::string& log_path) {
  // The whole name is kept, so a log named QQ1AAA.html gets QQ1AAA.html.html and never overwrites
  // itself.
  return log_path + ".html";
}

int RunLogcheckFromDesktop(const std::vector<std::string>& logs,
                           Desktop* desktop, std::string* out,
                           std::string* err) {
  std::vector<std::string> chosen = logs;
  if (chosen.empty()) {
    std::string path;
    if (!desktop->AskForFile("Choose the log to check", "Contest logs",
                             "*.cbr;*.log;*.txt;*.adi;*.adif", &path)) {
      *out += "No log chosen; nothing was checked.\n";
      return kExitNotALog;
    }
    chosen.push_back(path);
  }
  // The statuses grow with how bad the outcome is (0, 1, 2, 4), so the largest is the worst:
  // notes.txt (2) with a clean log (0) gives 2.
  int worst = kExitClean;
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (i > 0) *out += "\n";
    const std::string page = PageBesideLog(chosen[i]);
    const int status = RunLogcheck({chosen[i], "--html", page}, out, err);
    if (status > worst) worst = status;
    // A log that was not read, or whose page was not written, has no page to open.
    if (status != kExitClean && status != kExitFindings) continue;
    std::string why;
    if (desktop->OpenWithDefaultProgram(page, &why)) {
      *out += "\nThe report is in " + ShownFileName(page) +
              "\nIt opens in your browser.\n";
    } else {
      *out += "\nThe report is in " + ShownFileName(page) + "\n";
      *err += "logcheck: " + ShownFileName(page) +
              ": cannot open it in the browser: " + why + "\n";
    }
  }
  return worst;
}

int RunLogcheckProgram(const std::vector<std::string>& args,
                       Desktop* desktop) {
  const bool from_desktop = desktop->StartedFromDesktop();
  // Only files are dropped onto a program; an option means a shortcut or a
  // person asked for the command line's behaviour.
  bool only_files = true;
  for (const std::string& arg : args) {
    // An empty argument or one starting with '-' switches the program to the command line's
    // behaviour, even when it was started from the desktop.
    if (arg.empty() || arg[0] == '-') only_files = false;
  }
  std::string out, err;
  const int status = from_desktop && only_files
                         ? RunLogcheckFromDesktop(args, desktop, &out, &err)
                         : RunLogcheck(args, &out, &err);
  // The program writes through stdio: the C++ streams would bring their
  // locale machinery into the Windows program, most of its size.
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fflush(stderr);
  // This runs in both branches whenever the start was from the desktop, after all output has been
  // flushed.
  if (from_desktop) desktop->WaitForKey("\nPress any key to close this window.");
  return status;
}

}  // namespace stats::logcheck
