// Tests of the logcheck program as an operator runs it: its arguments, the
// files it reads and writes, its error lines and exit statuses.
#include "logcheck/logcheck_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "plugin/contest_plugin.h"
#include "testing/fake_desktop.h"
#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/host_arguments.h"

namespace stats::logcheck {
namespace {

namespace fs = std::filesystem;

constexpr char kCleanLog[] =
    "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\n"
    "QSO:  3512 CW 2012-03-03 1405 QQ1AAA        599 MW     QQ9ZZZ        "
    "599 TW\r\nEND-OF-LOG:\r\n";

// A fresh folder of its own for each test.
class LogcheckRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("logcheck_run_" +
            std::string(
                ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const {
    return (dir_ / name).string();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  int Run(const std::vector<std::string>& args, int64_t largest_log =
                                                    kLargestLog) {
    out_.clear();
    err_.clear();
    return RunLogcheck(args, &out_, &err_, largest_log);
  }

  fs::path dir_;
  std::string out_, err_;
};

TEST_F(LogcheckRunTest, CleanLogExitsZero) {
  Write("QQ1AAA.cbr", kCleanLog);
  EXPECT_EQ(Run({Path("QQ1AAA.cbr")}), kExitClean);
  EXPECT_EQ(err_, "");
  EXPECT_NE(out_.find("No findings."), std::string::npos);
}

// The page never replaces the log it checks, under its own name or
// another name of the same file; an option is never a page's name.
TEST_F(LogcheckRunTest, PageNeverReplacesTheLogNorTakesAnOption) {
  Write("QQ1AAA.cbr", kCleanLog);
  const std::string log = Path("QQ1AAA.cbr");
  const std::string same_file = (dir_ / "." / "QQ1AAA.cbr").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;
  };
  const Case kCases[] = {
      {"the log's own name", {log, "--html", log},
       "logcheck: " + log +
           ": the page would replace the log it checks; name another file\n"},
      {"another name of the log", {"--html", same_file, log},
       "logcheck: " + same_file +
           ": the page would replace the log it checks; name another file\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.args), kExitNotALog);
    EXPECT_EQ(err_, c.err);
    EXPECT_EQ(Read("QQ1AAA.cbr"), kCleanLog);
  }
  fs::current_path(dir_);
  EXPECT_EQ(Run({"--html", "--json", "QQ1AAA.cbr"}), kExitNotALog);
  EXPECT_EQ(err_.substr(0, err_.find('\n')),
            "logcheck: bad argument: --html");
  EXPECT_FALSE(fs::exists(dir_ / "--json"));
  fs::current_path(fs::temp_directory_path());
}

// A page that cannot be written has its own status and one line; the
// report is printed all the same.
TEST_F(LogcheckRunTest, UnwritablePageHasItsOwnStatus) {
  Write("QQ1AAA.cbr", kCleanLog);
  const std::string page = Path("no-such-folder/page.html");
  EXPECT_EQ(Run({Path("QQ1AAA.cbr"), "--html", page}), kExitPageNotWritten);
  EXPECT_EQ(err_, "logcheck: " + page +
                      ": cannot write the page: No such file or directory\n");
  EXPECT_NE(out_.find("No findings."), std::string::npos);
  EXPECT_NE(kExitPageNotWritten, kExitNotALog);
}

// A file that is no log is told from its first bytes, whatever its size;
// a log larger than a log can be is refused before it is read.
TEST_F(LogcheckRunTest, LargeFilesAreToldFromTheirFirstBytes) {
  {
    std::ofstream(Path("huge.bin"), std::ios::binary) << "\x89PNG\r\n";
  }
  // Three gigabytes, but sparse: only what is read costs.
  fs::resize_file(Path("huge.bin"), uintmax_t{3} << 30);
  EXPECT_EQ(Run({Path("huge.bin")}), kExitNotALog);
  EXPECT_EQ(err_, "logcheck: " + Path("huge.bin") +
                      ": not a log: no Cabrillo START-OF-LOG: or QSO: line "
                      "and no ADIF record\n");

  std::string big = "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\n";
  while (big.size() < 5000) {
    big += "QSO:  3512 CW 2012-03-03 1405 QQ1AAA        599 MW     QQ9ZZZ"
           "        599 TW\r\n";
  }
  Write("big.cbr", big + "END-OF-LOG:\r\n");
  EXPECT_EQ(Run({Path("big.cbr")}, 4096), kExitNotALog);
  EXPECT_EQ(err_.rfind("logcheck: " + Path("big.cbr") +
                           ": the file is too large for a log (",
                       0),
            0u)
      << err_;
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1);
  EXPECT_EQ(out_, "");
}

// The plug-in's own report of refused QSOs is no log.
TEST_F(LogcheckRunTest, PluginsErrTxtIsNotALog) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 0);
  HostArguments host;
  host.call = "QQ9ZZZ";
  host.mode = "RTTY";
  host.band = "20";
  host.freq_hz = 14085000;
  host.exch_sent = "MW";
  host.exch_rcvd = "TW";
  host.time = FromCalendarTime(CalendarTime{2012, 3, 3, 14, 5, 0});
  EXPECT_EQ(plugin.AddData(host), kRefused);
  Write("err.txt", platform.files["err.txt"]);
  EXPECT_EQ(Run({Path("err.txt")}), kExitNotALog);
  EXPECT_EQ(err_, "logcheck: " + Path("err.txt") +
                      ": not a log: this is the plug-in's report of refused "
                      "QSOs (err.txt), not a Cabrillo or ADIF log\n");
}

// The page of a log checked from the desktop sits beside it under the
// log's whole name, so that no log's page is another log or the log itself.
TEST(PageBesideLogTest, TheLogsWholeNameAndHtml) {
  const struct {
    const char* log;
    const char* page;
  } kRows[] = {
      {"C:\\Logs\\QQ1AAA.cbr", "C:\\Logs\\QQ1AAA.cbr.html"},
      {"C:\\Logs\\QQ1AAA.adi", "C:\\Logs\\QQ1AAA.adi.html"},
      {"/home/op/QQ1AAA", "/home/op/QQ1AAA.html"},
      // A log named like a page gets a page of another name.
      {"QQ1AAA.html", "QQ1AAA.html.html"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.log);
    EXPECT_EQ(PageBesideLog(row.log), row.page);
  }
}

// Started from the desktop: a dropped log is checked at once, a
// double-click asks for one; the page goes beside the log and opens in the
// browser, and the console says where it went.
TEST_F(LogcheckRunTest, FromTheDesktopThePageOpensBesideTheLog) {
  Write("QQ1AAA.cbr", kCleanLog);
  Write("notes.txt", "hello\r\n");
  const std::string log = Path("QQ1AAA.cbr");
  const std::string page = Path("QQ1AAA.cbr.html");
  const std::string told = "\nThe report is in " + page +
                           "\nIt opens in your browser.\n";
  struct Case {
    const char* what;
    std::vector<std::string> dropped;
    bool chooses;
    bool browser_starts;
    int status;
    std::vector<std::string> asked, opened;
    std::string out_ends, err;
  };
  const std::string ask = "file: Choose the log to check";
  const Case kCases[] = {
      {"a dropped log is checked at once", {log}, true, true, kExitClean,
       {}, {page}, told, ""},
      {"a double-click asks for the log", {}, true, true, kExitClean, {ask},
       {page}, told, ""},
      {"a cancelled dialog checks nothing", {}, false, true, kExitNotALog,
       {ask}, {}, "No log chosen; nothing was checked.\n", ""},
      {"no browser: the page is still written and named", {log}, true,
       false, kExitClean, {}, {page}, "\nThe report is in " + page + "\n",
       "logcheck: " + page + ": cannot open it in the browser: no program "
       "is set to open this kind of file\n"},
      {"no log: no page to open", {Path("notes.txt")}, true, true,
       kExitNotALog, {}, {}, "",
       "logcheck: " + Path("notes.txt") + ": not a log: no Cabrillo "
       "START-OF-LOG: or QSO: line and no ADIF record\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(page);
    FakeDesktop desktop;
    desktop.chooses = c.chooses;
    desktop.chosen = log;
    desktop.browser_starts = c.browser_starts;
    std::string out, err;
    EXPECT_EQ(RunLogcheckFromDesktop(c.dropped, &desktop, &out, &err),
              c.status);
    EXPECT_EQ(desktop.asked, c.asked);
    EXPECT_EQ(desktop.opened, c.opened);
    ASSERT_GE(out.size(), c.out_ends.size()) << out;
    EXPECT_EQ(out.substr(out.size() - c.out_ends.size()), c.out_ends);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(fs::exists(page), !c.opened.empty());
    EXPECT_EQ(Read("QQ1AAA.cbr"), kCleanLog);
  }
  // The report itself is in the console too.
  FakeDesktop desktop;
  std::string out, err;
  RunLogcheckFromDesktop({log}, &desktop, &out, &err);
  EXPECT_NE(out.find("No findings."), std::string::npos) << out;
  EXPECT_NE(Read("QQ1AAA.cbr.html").find("<html"), std::string::npos);
}

// Several logs dropped at once are checked one after the other, each with
// its page; the status is the worst of them.
TEST_F(LogcheckRunTest, FromTheDesktopEachDroppedLogHasItsPage) {
  Write("QQ1AAA.cbr", kCleanLog);
  Write("notes.txt", "hello\r\n");
  FakeDesktop desktop;
  std::string out, err;
  EXPECT_EQ(RunLogcheckFromDesktop({Path("notes.txt"), Path("QQ1AAA.cbr")},
                                   &desktop, &out, &err),
            kExitNotALog);
  EXPECT_EQ(desktop.opened,
            std::vector<std::string>{Path("QQ1AAA.cbr.html")});
  EXPECT_FALSE(fs::exists(Path("notes.txt.html")));
}

// Only a start from the desktop waits for a key; with an option among the
// arguments the program behaves as from a prompt, and from a prompt it
// never asks, opens or waits.
TEST_F(LogcheckRunTest, ProgramWaitsForAKeyOnlyWhenStartedFromTheDesktop) {
  Write("QQ1AAA.cbr", kCleanLog);
  const std::string log = Path("QQ1AAA.cbr");
  const std::string prompt = "\nPress any key to close this window.";
  struct Case {
    const char* what;
    bool from_desktop;
    std::vector<std::string> args;
    int status;
    size_t asked, opened;
    std::vector<std::string> prompts;
  };
  const Case kCases[] = {
      {"dropped", true, {log}, kExitClean, 0, 1, {prompt}},
      {"double-clicked", true, {}, kExitClean, 1, 1, {prompt}},
      {"a shortcut with an option", true, {log, "--json"}, kExitClean, 0, 0,
       {prompt}},
      {"a prompt", false, {log}, kExitClean, 0, 0, {}},
      {"a prompt, no arguments", false, {}, kExitNotALog, 0, 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path("QQ1AAA.cbr.html"));
    FakeDesktop desktop;
    desktop.started_from_desktop = c.from_desktop;
    desktop.chosen = log;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunLogcheckProgram(c.args, &desktop), c.status);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(desktop.asked.size(), c.asked);
    EXPECT_EQ(desktop.opened.size(), c.opened);
    EXPECT_EQ(desktop.prompts, c.prompts);
    EXPECT_EQ(fs::exists(Path("QQ1AAA.cbr.html")), c.opened == 1);
  }
}

}  // namespace
}  // namespace stats::logcheck
