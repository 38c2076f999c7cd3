// Tests of crosscheck started from the desktop: which folder is checked,
// where the results go, which page opens, and when a key is awaited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "crosscheck/crosscheck_run.h"
#include "testing/fake_desktop.h"

namespace stats::crosscheck {
namespace {

namespace fs = std::filesystem;

TEST(ResultsBesideFolderTest, BesideTheFolderOrInTheRoot) {
  const struct {
    const char* folder;
    const char* results;
  } kRows[] = {
      {"/data/Logs", "/data/Logs-results"},
      // A dropped folder may come with its separator.
      {"/data/Logs/", "/data/Logs-results"},
      {"/data/Logs//", "/data/Logs-results"},
      {"Logs", "Logs-results"},
      // Nothing is beside a root: the results go into it.
      {"/", "/crosscheck-results"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.folder);
    EXPECT_EQ(ResultsBesideFolder(row.folder), row.results);
  }
}

// Two stations that confirm each other, in a fresh folder of their own.
class CrosscheckDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("crosscheck_desktop_" +
            std::string(::testing::UnitTest::GetInstance()
                            ->current_test_info()
                            ->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Logs");
    Write("Logs/a.cbr",
          "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\n"
          "QSO: 14025 CW 2012-03-03 1200 QQ1AAA 599 MW QQ2BBB 599 RA\r\n"
          "END-OF-LOG:\r\n");
    Write("Logs/b.cbr",
          "START-OF-LOG: 3.0\r\nCALLSIGN: QQ2BBB\r\n"
          "QSO: 14025 CW 2012-03-03 1200 QQ2BBB 599 RA QQ1AAA 599 MW\r\n"
          "END-OF-LOG:\r\n");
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
  // Runs quietly; what the console would show is in out_ and err_.
  int Run(const std::vector<std::string>& paths, FakeDesktop* desktop) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = RunCrosscheckFromDesktop(paths, desktop);
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    return status;
  }

  fs::path dir_;
  std::string out_, err_;
};

// A dropped folder is checked at once, a double-click asks for it; the
// results go beside it and their page opens in the browser.
TEST_F(CrosscheckDesktopTest, TheResultsGoBesideTheFolderAndTheirPageOpens) {
  const std::string results = Path("Logs-results");
  const std::string index = results + "/index.html";
  const std::string ask = "folder: Choose the folder of the contest's logs";
  struct Case {
    const char* what;
    std::vector<std::string> dropped;
    bool chooses;
    int status;
    std::vector<std::string> asked, opened;
    std::string out_ends, err;
  };
  const std::string told =
      "\nThe results are in " + results + "\nindex.html opens in your browser.\n";
  const std::string refused =
      "crosscheck: drop one folder of logs onto crosscheck, or start it with "
      "a double-click and choose the folder\n";
  const Case kCases[] = {
      {"a dropped folder is checked at once", {Path("Logs")}, true, 0, {},
       {index}, told, ""},
      {"with its separator", {Path("Logs") + "/"}, true, 0, {}, {index}, told,
       ""},
      {"a double-click asks for the folder", {}, true, 0, {ask}, {index},
       told, ""},
      {"a cancelled dialog checks nothing", {}, false, 2, {ask}, {},
       "No folder chosen; nothing was checked.\n", ""},
      {"a dropped file is no folder", {Path("Logs/a.cbr")}, true, 2, {}, {},
       "", refused},
      {"one folder at a time", {Path("Logs"), Path("Logs")}, true, 2, {}, {},
       "", refused},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(results);
    FakeDesktop desktop;
    desktop.chooses = c.chooses;
    desktop.chosen = Path("Logs");
    EXPECT_EQ(Run(c.dropped, &desktop), c.status);
    EXPECT_EQ(desktop.asked, c.asked);
    EXPECT_EQ(desktop.opened, c.opened);
    ASSERT_GE(out_.size(), c.out_ends.size()) << out_;
    EXPECT_EQ(out_.substr(out_.size() - c.out_ends.size()), c.out_ends);
    EXPECT_EQ(err_, c.err);
    EXPECT_EQ(fs::exists(results), !c.opened.empty());
    if (c.opened.empty()) continue;
    EXPECT_EQ(Read("Logs-results/verdicts.csv"),
              "log,line,call,verdict,correct\r\na.cbr,3,QQ2BBB,OK,\r\n"
              "b.cbr,3,QQ1AAA,OK,\r\n");
    // The check's own results page, which links its outputs.
    const std::string page = Read("Logs-results/index.html");
    EXPECT_NE(page.find("<html"), std::string::npos) << page;
    EXPECT_NE(page.find("verdicts.csv"), std::string::npos) << page;
  }
}

// A browser that does not start leaves the results and says so.
TEST_F(CrosscheckDesktopTest, NoBrowserStillLeavesTheResults) {
  FakeDesktop desktop;
  desktop.browser_starts = false;
  EXPECT_EQ(Run({Path("Logs")}, &desktop), 0);
  EXPECT_EQ(err_, "crosscheck: " + Path("Logs-results/index.html") +
                      ": cannot open it in the browser: no program is set to "
                      "open this kind of file\n");
  EXPECT_TRUE(fs::exists(Path("Logs-results/scores.csv")));
}

// Only a start from the desktop waits for a key; with an option the program
// behaves as from a prompt, and from a prompt it never asks or opens.
TEST_F(CrosscheckDesktopTest, ProgramWaitsForAKeyOnlyWhenStartedFromTheDesktop) {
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
      {"dropped", true, {Path("Logs")}, 0, 0, 1, {prompt}},
      {"double-clicked", true, {}, 0, 1, 1, {prompt}},
      {"a shortcut with options", true,
       {"--out", Path("out"), Path("Logs")}, 0, 0, 0, {prompt}},
      {"a prompt with a folder alone", false, {Path("Logs")}, 2, 0, 0, {}},
      {"a prompt, no arguments", false, {}, 2, 0, 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FakeDesktop desktop;
    desktop.started_from_desktop = c.from_desktop;
    desktop.chosen = Path("Logs");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunCrosscheckProgram(c.args, &desktop), c.status);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(desktop.asked.size(), c.asked);
    EXPECT_EQ(desktop.opened.size(), c.opened);
    EXPECT_EQ(desktop.prompts, c.prompts);
  }
}

}  // namespace
}  // namespace stats::crosscheck
