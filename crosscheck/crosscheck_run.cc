// The crosscheck program apart from its entry point: the command line, the
// files read, the check, and the outputs written.
#include "crosscheck/crosscheck_run.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "crosscheck/check_outputs.h"
#include "crosscheck/contest_intake.h"
#include "crosscheck/cross_checker.h"
#include "crosscheck/results_pages.h"
#include "crosscheck/review_list.h"
#include "crosscheck/standings.h"
#include "platform/program_files.h"

namespace stats::crosscheck {
namespace {

// Printed on stdout for --help and on stderr after every usage error; the exit statuses it lists
// are the three values RunCrosscheck returns.
constexpr char kUsage[] =
    "usage: crosscheck --out OUTDIR [--start YYYY-MM-DDTHH:MM --end "
    "YYYY-MM-DDTHH:MM] PATH...\n"
    "  PATH     a log file (Cabrillo or ADIF), or a folder: every file in it\n"
    "  --out    where index.html, verdicts.csv, scores.csv, refused.csv,\n"
    "           review.csv and reports/ go\n"
    "  --start  first minute of the contest (UTC)\n"
    "  --end    first minute after the contest (UTC)\n"
    "exit status: 0 every file was read, 1 some file was refused, 2 usage "
    "or output error\n";

// Returns 2 so that a caller can return the result directly; RunCrosscheckFromDesktop treats 2 as
// "nothing to open".
int UsageError(const std::string& message) {
  std::fprintf(stderr, "crosscheck: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// "YYYY-MM-DDTHH:MM" as minutes since 1970.
int32_t ParseMoment(const std::string& text) {
  // Only the shape is checked here: 16 characters, 'T' or a space at index 10 and a colon at 13.
  // The digits are left to MinuteOfDateTime, so "2012-03-03T12:00" becomes the date "2012-03-03"
  // and the time "1200".
  if (text.size() != 16 || (text[10] != 'T' && text[10] != ' ') ||
      text[13] != ':') {
    return kNoMinute;
  }
  return MinuteOfDateTime(std::string_view(text).substr(0, 10),
                          text.substr(11, 2) + text.substr(14, 2));
}

// Progress on stderr once the run takes longer than a second, and only for
// a person at a terminal.
class Progress {
 public:
  // Whether stderr is a terminal is decided once. begin_ marks the start, so a run shorter than a
  // second prints nothing.
  Progress() : on_(StderrIsTerminal()), begin_(Clock::now()) {}
  // Text written with '\r' leaves the cursor mid-line; the newline lets later stderr messages
  // start on a fresh line.
  ~Progress() {
    if (shown_) std::fputs("\n", stderr);
  }
  // always skips the 200 ms throttle so that stage changes show at once; the one-second delay
  // still applies to them.
  void Show(const std::string& text, bool always = false) {
    if (!on_) return;
    const auto now = Clock::now();
    if (now - begin_ < std::chrono::seconds(1)) return;
    if (!always && shown_ && now - last_ < std::chrono::milliseconds(200)) {
      return;
    }
    last_ = now;
    shown_ = true;
    // '\r' returns to the line's start, and padding to 60 columns covers the tail of a longer text
    // shown before.
    std::fprintf(stderr, "\rcrosscheck: %-60s", text.c_str());
    std::fflush(stderr);
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool on_;
  bool shown_ = false;
  Clock::time_point begin_, last_;
};

// Reads a whole file, or says why not; stops early past the size limit.
bool ReadFile(const std::string& path, std::string* text, std::string* why) {
  std::string error;
  std::FILE* file = OpenProgramFile(path, "rb", &error);
  if (file == nullptr) {
    *why = "cannot open: " + error;
    return false;
  }
  // Room for the whole file at once, so that the text is not copied as it
  // grows; a file that is no longer the size it was still reads whole.
  const int64_t size = ProgramFileSize(file);
  // Space is reserved only for a known size within the limit; a size of 0 or less skips the
  // reserve, and the loop below reads whatever is there.
  if (size > 0 && static_cast<uint64_t>(size) <= kMaxLogBytes) {
    text->reserve(static_cast<size_t>(size));
  }
  char buffer[1 << 16];
  size_t got;
  bool too_large = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // The limit is checked before appending, so text never grows past kMaxLogBytes, even when the
    // file grows while it is read.
    if (text->size() + got > kMaxLogBytes) {
      too_large = true;
      break;
    }
    text->append(buffer, got);
  }
  // The error flag is taken before fclose, because a closed stream cannot be queried.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // Too large is reported ahead of a read error; in either case text may keep the bytes read so
  // far.
  if (too_large) {
    *why = "too large for a contest log (over 256 MB)";
    return false;
  }
  if (failed) {
    *why = "read error";
    return false;
  }
  return true;
}

// Write failures are only remembered, and Close reports them once, so the caller can name the file
// that failed.
class FileSink : public TextSink {
 public:
  explicit FileSink(const std::string& path) {
    std::string ignored;  // the caller names the file that failed
    file_ = OpenProgramFile(path, "wb", &ignored);
  }
  ~FileSink() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  // Writing to a file that could not be created is silently skipped; Close then returns false.
  void Write(std::string_view bytes) override {
    if (file_ != nullptr &&
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      failed_ = true;
    }
  }
  // Closes the file; false when it could not be created or written.
  bool Close() {
    // Close sets file_ to null, so the destructor closes the file only when Close was never
    // called.
    if (file_ == nullptr) return false;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
  }

 private:
  std::FILE* file_;
  bool failed_ = false;
};

// A folder's entry is opened through the joined path but named by its bare file name; a path given
// directly serves as both.
struct InputFile {
  std::string path;  // to open
  std::string name;  // in the outputs
};

// Both separators are accepted on every platform, so "C:\Logs\" is trimmed like "/data/Logs/".
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

int RunCrosscheck(const std::vector<std::string>& args) {
  const size_t argc = args.size();
  std::string out_dir, start_text, end_text;
  std::vector<std::string> paths;
  // Options may appear anywhere among the paths. A repeated option keeps its last value, and a
  // lone "-" is taken as a path.
  for (size_t i = 0; i < argc; ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--out" || arg == "--start" || arg == "--end") {
      // A value-taking option as the last argument would read past the end of args.
      if (i + 1 >= argc) return UsageError(arg + " needs a value");
      std::string& value =
          arg == "--out" ? out_dir : arg == "--start" ? start_text : end_text;
      value = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return UsageError("unknown option " + arg);
    } else {
      paths.push_back(arg);
    }
  }
  if (out_dir.empty()) return UsageError("--out OUTDIR is required");
  if (paths.empty()) return UsageError("no log file or folder given");
  CheckOptions options;
  if (!start_text.empty()) {
    options.start = ParseMoment(start_text);
    if (options.start == kNoMinute) {
      return UsageError("--start " + start_text + " is not YYYY-MM-DDTHH:MM");
    }
  }
  if (!end_text.empty()) {
    options.end = ParseMoment(end_text);
    if (options.end == kNoMinute) {
      return UsageError("--end " + end_text + " is not YYYY-MM-DDTHH:MM");
    }
  }
  // end is the first minute after the contest, so end equal to start would be an empty contest and
  // is refused.
  if (options.start != kNoMinute && options.end != kNoMinute &&
      options.end <= options.start) {
    return UsageError("--end must come after --start");
  }

  ContestLogs contest;
  std::vector<InputFile> inputs;
  for (const std::string& path : paths) {
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::kFolder) {
      std::vector<std::string> names;
      std::string why;
      // A folder that cannot be listed is recorded as refused, so it appears among the refused
      // files and the exit status becomes 1. An empty folder only warns.
      if (!ListFolderFiles(path, &names, &why)) {
        RefuseFile(path, "cannot list the folder: " + why, &contest);
        std::fprintf(stderr, "crosscheck: %s: cannot list the folder: %s\n",
                     ShownFileName(path).c_str(), why.c_str());
        continue;
      }
      if (names.empty()) {
        std::fprintf(stderr, "crosscheck: %s: no files in the folder\n",
                     ShownFileName(path).c_str());
      }
      for (const std::string& name : names) {
        inputs.push_back(InputFile{JoinPath(path, name), name});
      }
    } else {
      inputs.push_back(InputFile{path, path});
    }
  }

  // Constructed after the folders are listed, so the one-second delay counts from the reading of
  // the files.
  Progress progress;
  std::vector<std::string> names;
  names.reserve(inputs.size());
  for (const InputFile& input : inputs) names.push_back(input.name);
  // names and inputs share indices, which lets the reader find each file's path from its position
  // i.
  AddLogFiles(
      names,
      [&](size_t i, std::string* bytes, std::string* why) {
        return ReadFile(inputs[i].path, bytes, why);
      },
      &contest,
      [&](size_t files, size_t lines) {
        progress.Show(std::to_string(files) + " of " +
                      std::to_string(inputs.size()) + " files read, " +
                      std::to_string(lines) + " QSO lines");
      });
  SettleStations(&contest);
  for (const RefusedFile& f : contest.refused) {
    std::fprintf(stderr, "crosscheck: %s: refused: %s\n",
                 ShownFileName(f.name).c_str(), f.reason.c_str());
  }
  // The run still goes on to check and to write the outputs.
  if (inputs.empty() && contest.refused.empty()) {
    std::fprintf(stderr, "crosscheck: no log files to check\n");
  }

  // Captures progress and contest by reference; it is valid only while CheckContest runs inside
  // this function.
  options.progress = [&](std::string_view stage) {
    progress.Show(std::string(stage) + " (" +
                      std::to_string(contest.lines.size()) + " QSO lines)",
                  true);
  };
  const CheckResult result = CheckContest(contest, options);

  std::string why;
  const std::string reports_dir = JoinPath(out_dir, "reports");
  // A folder failure returns 2 before any output is written.
  if (!MakeFolder(out_dir, &why) || !MakeFolder(reports_dir, &why)) {
    std::fprintf(stderr, "crosscheck: %s: cannot create the folder: %s\n",
                 ShownFileName(out_dir).c_str(), why.c_str());
    return 2;
  }
  progress.Show("writing the results", true);
  bool written = true;
  // A failed write sets written to false, but the remaining CSV files are still attempted.
  auto write = [&](const std::string& path, auto&& fill) {
    FileSink sink(path);
    fill(&sink);
    if (!sink.Close()) {
      std::fprintf(stderr, "crosscheck: %s: cannot write\n",
                   ShownFileName(path).c_str());
      written = false;
    }
  };
  write(JoinPath(out_dir, "verdicts.csv"),
        [&](TextSink* s) { WriteVerdicts(contest, result, s); });
  write(JoinPath(out_dir, "scores.csv"),
        [&](TextSink* s) { WriteScores(contest, result, s); });
  write(JoinPath(out_dir, "refused.csv"),
        [&](TextSink* s) { WriteRefused(contest, s); });
  // The standings feed the review list, the station pages and the index, so they are computed
  // before any of those.
  const Standings standings = RankByCategory(contest, result);
  const std::vector<ReviewLine> review =
      FindReviewLines(contest, result, standings);
  write(JoinPath(out_dir, "review.csv"),
        [&](TextSink* s) { WriteReview(contest, result, review, s); });
  const ReportIndex index(contest, result);
  // Stops at the first failed write. A log that was not checked gets no report and no page.
  for (uint32_t l = 0; l < contest.logs.size() && written; ++l) {
    if (!result.logs[l].checked) continue;
    const std::string_view call = contest.calls.Text(contest.logs[l].station);
    write(JoinPath(reports_dir, ReportFileName(call)), [&](TextSink* s) {
      WriteStationReport(contest, result, index, l, s);
    });
    write(JoinPath(reports_dir, StationPageName(call)), [&](TextSink* s) {
      WriteStationPage(contest, result, index, standings, l, s);
    });
  }
  // The index last: a folder that has it has every page it links to.
  if (written) {
    write(JoinPath(out_dir, "index.html"), [&](TextSink* s) {
      WriteResultsIndex(contest, result, standings, review.size(), s);
    });
  }
  // An output failure outranks refused files: 2 before 1.
  if (!written) return 2;
  return contest.refused.empty() ? 0 : 1;
}

// Trailing separators are dropped, but one character is always kept. "/data/Logs//" becomes
// "/data/Logs-results", while "/" stays "/" and counts as a root, as does a name ending in ':'. A
// root gets its results inside it, joined to the folder as given.
std::string ResultsBesideFolder(const std::string& folder) {
  std::string name = folder;
  while (name.size() > 1 && IsSeparator(name.back())) name.pop_back();
  const bool root = name.empty() || IsSeparator(name.back()) ||
                    name.back() == ':';
  if (root) return JoinPath(folder, "crosscheck-results");
  return name + "-results";
}

int RunCrosscheckFromDesktop(const std::vector<std::string>& paths,
                             Desktop* desktop) {
  std::string folder;
  // With nothing dropped, the dialog supplies the folder; cancelling it prints on stdout and
  // returns 2.
  if (paths.empty()) {
    if (!desktop->AskForFolder("Choose the folder of the contest's logs",
                               &folder)) {
      std::fputs("No folder chosen; nothing was checked.\n", stdout);
      return 2;
    }
  } else if (paths.size() == 1 && KindOfPath(paths[0]) == PathKind::kFolder) {
    folder = paths[0];
  } else {
    std::fputs(
        "crosscheck: drop one folder of logs onto crosscheck, or start it "
        "with a double-click and choose the folder\n",
        stderr);
    return 2;
  }
  const std::string results = ResultsBesideFolder(folder);
  std::printf("Checking the logs in %s\n", ShownFileName(folder).c_str());
  // Flushed so that this line appears before anything the check writes to stderr.
  std::fflush(stdout);
  const int status = RunCrosscheck({"--out", results, folder});
  // Status 1 (some file refused) still opens the page; only a usage or output error skips it.
  if (status == 2) return status;
  const std::string index = JoinPath(results, kIndexPage);
  std::printf("\nThe results are in %s\n", ShownFileName(results).c_str());
  std::string why;
  if (desktop->OpenWithDefaultProgram(index, &why)) {
    std::printf("%s opens in your browser.\n", kIndexPage);
  } else {
    // stdout is flushed first, so the "results are in" line comes before the error.
    std::fflush(stdout);
    std::fprintf(stderr, "crosscheck: %s: cannot open it in the browser: %s\n",
                 ShownFileName(index).c_str(), why.c_str());
  }
  std::fflush(stdout);
  return status;
}

int RunCrosscheckProgram(const std::vector<std::string>& args,
                         Desktop* desktop) {
  const bool from_desktop = desktop->StartedFromDesktop();
  // Only files and folders are dropped onto a program; an option means a
  // shortcut or a person asked for the command line's behaviour.
  bool only_paths = true;
  for (const std::string& arg : args) {
    // An empty argument also counts as an option, because no dropped path is empty.
    if (arg.empty() || arg[0] == '-') only_paths = false;
  }
  const int status = from_desktop && only_paths
                         ? RunCrosscheckFromDesktop(args, desktop)
                         : RunCrosscheck(args);
  std::fflush(stdout);
  std::fflush(stderr);
  // The wait follows every start from the desktop, including a shortcut run with options, so the
  // window stays open to be read.
  if (from_desktop) {
    desktop->WaitForKey("\nPress any key to close this window.");
  }
  return status;
}

}  // namespace stats::crosscheck
