// A pass survives files it cannot write and a host that calls out of
// order: the result text still comes back, earlier files stay intact, and
// no half-written or temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cabrillo/header_dialog_posix.h"
#include "platform/posix_platform.h"
#include "platform/profile_file.h"
#include "plugin/contest_plugin.h"
#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/host_arguments.h"

namespace stats {
namespace {

namespace fs = std::filesystem;

constexpr char kSettings[] = "Plugins\\ZORMI.ini";
constexpr char kLog[] = "QQ1AAA.cbr";
constexpr char kOldSettings[] = "[Settings]\r\nName=Old Name\r\nClaimed=7\r\n";
constexpr char kOldLog[] = "START-OF-LOG: 3.0\r\nold log\r\nEND-OF-LOG:\r\n";

constexpr char kEmptySummary[] =
    "\t\t\tTARVOK MELINDRASTU\r\n"
    "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n"
    "Total\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
    "\r\n"
    "Score: 0\r\n";
// One CW QSO on 80 with the code MW: 1 point and 3 for the new code.
constexpr char kOneQsoSummary[] =
    "\t\t\tTARVOK MELINDRASTU\r\n"
    "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n"
    "80\t 1\t 4\t 1\t 0\t 1\t 0\r\n"
    "Total\t 1\t 4\t 1\t 0\t 1\t 0\r\n"
    "\r\n"
    "Score: 4\r\n";
// Two CW QSOs on 80 with the codes MW and TW.
constexpr char kTwoQsoSummary[] =
    "\t\t\tTARVOK MELINDRASTU\r\n"
    "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n"
    "80\t 2\t 8\t 2\t 0\t 2\t 0\r\n"
    "Total\t 2\t 8\t 2\t 0\t 2\t 0\r\n"
    "\r\n"
    "Score: 8\r\n";

// 3 March 2012, 12:00, the fake clock's hour.
constexpr DateTime kNoon{40971.5, kDateTimeValid};

HostArguments Qso(std::string_view call, std::string_view code,
            std::string_view mode = "CW") {
  HostArguments q;
  q.my_call = "QQ1AAA";
  q.call = call;
  q.time = kNoon;
  q.freq_hz = 3512000;
  q.mode = mode;
  q.rst_sent = "599";
  q.rst_rcvd = "599";
  q.exch_sent = "MA";
  q.exch_rcvd = code;
  q.band = "80";
  return q;
}

HostArguments Refused() { return Qso("QQ9RTY", "MW", "RTTY"); }

DialogResult ConfirmHeader(HeaderDialogFields* fields) {
  fields->callsign = "QQ1AAA";
  fields->name = "New Name";
  return DialogResult::kOk;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---- Faults on the in-memory platform -------------------------------------

// Which of the pass's files a fault leaves without its new content.
struct FileFault {
  const char* what;
  std::function<void(FakePlatform*)> before_pass;    // after the old files
  std::function<void(FakePlatform*)> before_result;  // just before GetResult
  bool report_written;
  bool settings_updated;
  bool log_written;
};

TEST(FileFaultTest, PassGoesOnWhateverFileFails) {
  const FileFault kFaults[] = {
      // "err.txt" cannot be created: the pass runs without a report.
      {"err.txt cannot be created",
       [](FakePlatform* p) { p->unwritable.insert("err.txt"); }, nullptr, false,
       true, true},
      // No Plugins folder: the settings are lost silently, the log is not.
      {"Plugins folder missing",
       [](FakePlatform* p) {
         p->files.erase(kSettings);
         p->unwritable.insert(kSettings);
       },
       nullptr, true, false, true},
      // A read-only settings file keeps its old bytes.
      {"settings file read-only",
       [](FakePlatform* p) { p->unwritable.insert(kSettings); }, nullptr, true,
       false, true},
      // A log that cannot be replaced keeps the earlier log.
      {"Cabrillo log cannot be written",
       [](FakePlatform* p) { p->unwritable.insert(kLog); }, nullptr, true, true,
       false},
      // The disk fills after the settings update, in the middle of the log.
      {"disk fills during the Cabrillo log", nullptr,
       [](FakePlatform* p) {
         p->disk_space = static_cast<long long>(
             ProfileSetString(p->files[kSettings], "Settings", "Claimed", "4")
                 .size() +
             40);
       },
       true, true, false},
      // The disk is full before the settings update.
      {"disk full at GetResult", nullptr,
       [](FakePlatform* p) { p->disk_space = 0; }, true, false, false},
  };
  for (const FileFault& fault : kFaults) {
    SCOPED_TRACE(fault.what);
    FakePlatform platform;
    FakeHeaderDialog dialog;
    platform.files[kSettings] = kOldSettings;
    platform.files[kLog] = kOldLog;
    dialog.responder = ConfirmHeader;
    if (fault.before_pass) fault.before_pass(&platform);
    const bool settings_existed = platform.files.count(kSettings) == 1;
    ContestPlugin plugin(&platform, &dialog);

    EXPECT_EQ(plugin.ResetStats("QQ1AAA", 1), 1);
    EXPECT_EQ(plugin.AddData(Qso("QQ9ZZZ", "MW")), kAccepted);
    EXPECT_EQ(plugin.AddData(Refused()), kRefused);
    // Whatever the header edit stored, GetResult now updates "Claimed".
    const std::string settings_before =
        settings_existed ? platform.files[kSettings] : "";
    if (fault.before_result) fault.before_result(&platform);
    int32_t score = 0;
    EXPECT_STREQ(plugin.GetResult(&score), kOneQsoSummary);
    // -1 only for a log that was written; otherwise the score, and the
    // operator is told.
    EXPECT_EQ(score, fault.log_written ? -1 : 4);
    EXPECT_EQ(platform.messages.size(), fault.log_written ? 0u : 1u);
    EXPECT_EQ(plugin.claimed_score(), 4);

    std::set<std::string> expected_files = {kLog};
    if (settings_existed) expected_files.insert(kSettings);
    if (fault.report_written) {
      expected_files.insert("err.txt");
      EXPECT_NE(platform.files["err.txt"].find("RTTY"), std::string::npos);
    }
    std::set<std::string> files;
    for (const auto& file : platform.files) files.insert(file.first);
    EXPECT_EQ(files, expected_files) << "no other file, no temporary file";

    if (settings_existed) {
      const std::string claimed = ProfileGetString(
          platform.files[kSettings], "Settings", "Claimed", "none", 100);
      if (fault.settings_updated) {
        EXPECT_EQ(claimed, "4");
      } else {
        EXPECT_EQ(platform.files[kSettings], settings_before);
      }
    }
    const std::string& log = platform.files[kLog];
    if (fault.log_written) {
      EXPECT_EQ(log.rfind("START-OF-LOG: 3.0\r\n", 0), 0u) << log;
      EXPECT_TRUE(EndsWith(log, "END-OF-LOG:\r\n")) << log;
      EXPECT_NE(log.find("CLAIMED-SCORE: 4\r\n"), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, kOldLog);
    }
  }
}

TEST(FileFaultTest, SecondExportInOnePassWritesTheSameLog) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  dialog.responder = ConfirmHeader;
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 1);
  plugin.AddData(Qso("QQ9ZZZ", "MW"));
  plugin.AddData(Qso("QQ8YYY", "TW"));
  int32_t score = 0;
  EXPECT_STREQ(plugin.GetResult(&score), kTwoQsoSummary);
  const std::string first = platform.files[kLog];
  EXPECT_STREQ(plugin.GetResult(&score), kTwoQsoSummary);
  EXPECT_EQ(score, -1);
  EXPECT_EQ(platform.files[kLog], first);
  size_t lines = 0;
  for (size_t at = first.find("\r\nQSO: "); at != std::string::npos;
       at = first.find("\r\nQSO: ", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 2u) << first;
}

// The header dialog runs inside ResetStats0 while the host's window stays
// live: calls that come in from the host's timers meanwhile neither export
// nor open a second dialog, and the earlier pass's confirmation counts for
// nothing.
TEST(ReentryTest, NoExportAndNoSecondDialogWhileTheHeaderDialogIsOpen) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  ContestPlugin plugin(&platform, &dialog);
  dialog.responder = ConfirmHeader;
  plugin.ResetStats("QQ1AAA", 1);
  plugin.AddData(Qso("QQ9ZZZ", "MW"));
  int32_t score = 0;
  plugin.GetResult(&score);
  ASSERT_EQ(score, -1);
  platform.files.erase(kLog);
  const StationSettings confirmed = plugin.station_settings();

  struct Nested {
    int32_t score = 99;
    std::string summary;
    bool log_written = true;
    int reset = 0;
    size_t dialogs = 0;
    std::string name_in_settings;
  } nested;
  dialog.responder = [&](HeaderDialogFields* fields) {
    nested.summary = plugin.GetResult(&nested.score);
    nested.log_written = platform.files.count(kLog) == 1;
    nested.name_in_settings = plugin.station_settings().name;
    const size_t before = dialog.shown.size();
    nested.reset = plugin.ResetStats("QQ1AAA", 1);
    nested.dialogs = dialog.shown.size() - before;
    fields->name = "Petr Ivanov";
    return DialogResult::kOk;
  };
  EXPECT_EQ(plugin.ResetStats("QQ1AAA", 1), 1);
  EXPECT_EQ(nested.score, 0);
  EXPECT_EQ(nested.summary, kEmptySummary);
  EXPECT_FALSE(nested.log_written);
  EXPECT_EQ(nested.name_in_settings, confirmed.name) << "changed before OK";
  EXPECT_EQ(nested.reset, 1);
  EXPECT_EQ(nested.dialogs, 0u);
  EXPECT_EQ(platform.messages.size(), 0u);

  // After OK the pass exports with what was confirmed.
  EXPECT_EQ(plugin.station_settings().name, "Petr Ivanov");
  plugin.AddData(Qso("QQ9ZZZ", "MW"));
  EXPECT_STREQ(plugin.GetResult(&score), kOneQsoSummary);
  EXPECT_EQ(score, -1);
  EXPECT_NE(platform.files[kLog].find("\r\nNAME: Petr Ivanov\r\n"),
            std::string::npos);

  // A pass whose dialog is cancelled exports nothing, whatever came before.
  platform.files.erase(kLog);
  dialog.responder = nullptr;
  plugin.ResetStats("QQ1AAA", 1);
  plugin.GetResult(&score);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(platform.files.count(kLog), 0u);
}

// ---- Faults of a real file system -----------------------------------------

// The POSIX platform, with the messages to the operator kept for the test.
class RecordingPlatform : public PosixPlatform {
 public:
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
  }
  std::vector<std::string> messages;
};

// What the operator is told when QQ1AAA.cbr is not written for `reason`.
std::vector<std::string> NotWritten(const char* reason) {
  return {std::string("The Cabrillo log QQ1AAA.cbr was not written: ") +
          reason + "."};
}

// Runs each test in a fresh folder of its own, as the host's current
// directory, with an empty Plugins folder.
class RealFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "stats-fault-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
    fs::create_directory("Plugins");
    dialog_.set_responder(ConfirmHeader);
  }

  void TearDown() override {
    fs::current_path(original_);
    // Undo any permissions a test took away so that the folder can go.
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, error)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add,
                      error);
    }
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add,
                    error);
    fs::remove_all(folder_, error);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }

  // Names in `folder`, to prove that nothing else was left there.
  static std::set<std::string> Listing(const std::string& folder = ".") {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Runs a whole pass in a child process under an unprivileged user, so
  // that file permissions bind even when the tests run as root. True when
  // the pass gave the usual results.
  static bool PassAsUnprivilegedUser(
      int32_t expected_score,
      const std::vector<std::string>& expected_messages = {}) {
    const pid_t child = fork();
    if (child == 0) {
      constexpr uid_t kNobody = 65534;
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        _exit(2);
      }
      RecordingPlatform platform;
      AnsweredHeaderDialog dialog;
      dialog.set_responder(ConfirmHeader);
      ContestPlugin plugin(&platform, &dialog);
      int32_t score = 0;
      const bool usual =
          plugin.ResetStats("QQ1AAA", 1) == 1 &&
          plugin.AddData(Qso("QQ9ZZZ", "MW")) == kAccepted &&
          plugin.AddData(Refused()) == kRefused &&
          std::string(plugin.GetResult(&score)) == kOneQsoSummary &&
          score == expected_score && platform.messages == expected_messages;
      _exit(usual ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // A whole pass with the Cabrillo export confirmed.
  // `expected_score`: -1 when the log is written.
  void RunPass(ContestPlugin* plugin, int32_t expected_score = -1) {
    EXPECT_EQ(plugin->ResetStats("QQ1AAA", 1), 1);
    EXPECT_EQ(plugin->AddData(Qso("QQ9ZZZ", "MW")), kAccepted);
    EXPECT_EQ(plugin->AddData(Refused()), kRefused);
    int32_t score = 0;
    EXPECT_STREQ(plugin->GetResult(&score), kOneQsoSummary);
    EXPECT_EQ(score, expected_score);
  }

  fs::path original_;
  fs::path folder_;
  RecordingPlatform platform_;
  AnsweredHeaderDialog dialog_;
};

TEST_F(RealFolderTest, ReportNamedLikeAFolder) {
  fs::create_directory("err.txt");
  ContestPlugin plugin(&platform_, &dialog_);
  RunPass(&plugin);
  EXPECT_TRUE(fs::is_directory("err.txt"));
  EXPECT_TRUE(fs::is_empty("err.txt"));
  EXPECT_EQ(ReadFile(kLog).rfind("START-OF-LOG: 3.0\r\n", 0), 0u);
}

TEST_F(RealFolderTest, ReadOnlyFolder) {
  WriteFile(kLog, kOldLog);
  fs::permissions(".", fs::perms::owner_all | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  EXPECT_TRUE(PassAsUnprivilegedUser(
      4, NotWritten("the file or its folder is read-only")));
  EXPECT_EQ(ReadFile(kLog), kOldLog);
  EXPECT_EQ(Listing(), (std::set<std::string>{"Plugins", kLog}));
  EXPECT_TRUE(fs::is_empty("Plugins"));
}

TEST_F(RealFolderTest, MissingPluginsFolder) {
  fs::remove("Plugins");
  ContestPlugin plugin(&platform_, &dialog_);
  RunPass(&plugin);
  // No folder is created, and the log is written all the same.
  EXPECT_EQ(Listing(), (std::set<std::string>{"err.txt", kLog}));
  EXPECT_TRUE(EndsWith(ReadFile(kLog), "END-OF-LOG:\r\n"));
}

TEST_F(RealFolderTest, ReadOnlySettingsFile) {
  WriteFile("Plugins/ZORMI.ini", kOldSettings);
  fs::permissions(".", fs::perms::all);
  fs::permissions("Plugins", fs::perms::all);
  fs::permissions("Plugins/ZORMI.ini", fs::perms::owner_read |
                                           fs::perms::group_read |
                                           fs::perms::others_read);
  EXPECT_TRUE(PassAsUnprivilegedUser(-1));
  EXPECT_EQ(ReadFile("Plugins/ZORMI.ini"), kOldSettings);
  EXPECT_EQ(Listing("Plugins"), (std::set<std::string>{"ZORMI.ini"}));
  EXPECT_TRUE(EndsWith(ReadFile(kLog), "END-OF-LOG:\r\n"));
}

TEST_F(RealFolderTest, CabrilloLogNamedLikeAFolder) {
  fs::create_directory(kLog);
  WriteFile(std::string(kLog) + "/keep", "kept");
  ContestPlugin plugin(&platform_, &dialog_);
  RunPass(&plugin, 4);
  EXPECT_EQ(platform_.messages,
            NotWritten("the file name is not valid on this system"));
  EXPECT_EQ(ReadFile(std::string(kLog) + "/keep"), "kept");
  EXPECT_EQ(Listing(), (std::set<std::string>{"Plugins", "err.txt", kLog}));
  EXPECT_EQ(Listing(kLog), (std::set<std::string>{"keep"}));
  EXPECT_EQ(platform_.ReadProfileString(kSettings, "Settings", "Claimed",
                                        "none", 100),
            "4");
}

// A file-size limit makes the log's writes fail part-way, as a full disk
// does; the settings file, written first and small, still fits.
TEST_F(RealFolderTest, DiskFillsDuringCabrilloLog) {
  WriteFile(kLog, kOldLog);
  ContestPlugin plugin(&platform_, &dialog_);
  EXPECT_EQ(plugin.ResetStats("QQ1AAA", 1), 1);
  for (const char* call : {"QQ9ZZZ", "QQ8YYY", "QQ7XXX", "QQ6WWW"}) {
    EXPECT_EQ(plugin.AddData(Qso(call, "MW")), kAccepted);
  }
  const std::string settings_before = ReadFile("Plugins/ZORMI.ini");

  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 300;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int32_t score = 0;
  const std::string text = plugin.GetResult(&score);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_NE(text.find("Score: 7\r\n"), std::string::npos) << text;
  EXPECT_EQ(score, 7);
  EXPECT_EQ(platform_.messages, NotWritten("the disk is full"));
  EXPECT_EQ(ReadFile(kLog), kOldLog);
  EXPECT_EQ(Listing(), (std::set<std::string>{"Plugins", "err.txt", kLog}));
  EXPECT_EQ(Listing("Plugins"), (std::set<std::string>{"ZORMI.ini"}));
  EXPECT_NE(settings_before, ReadFile("Plugins/ZORMI.ini"));
  EXPECT_EQ(platform_.ReadProfileString(kSettings, "Settings", "Claimed",
                                        "none", 100),
            "7");
}

// ---- Calls out of the usual order -----------------------------------------

enum class Op {
  kReset,
  kAdd,
  kAddRefused,
  kRemove,
  kRemoveNoExchange,
  kResult,
  kCheck
};

struct Step {
  Op op;
  const char* call = "";       // kAdd, kRemove, kCheck
  const char* code = "MW";     // kAdd
  int expect = 0;              // result code; the score for kResult
  const char* text = nullptr;  // kResult: the whole summary
};

struct CallOrder {
  const char* what;
  std::vector<Step> steps;
  bool report_exists;  // "err.txt" is there after the steps
};

TEST(CallOrderTest, EveryOrderGivesDefinedResults) {
  const CallOrder kOrders[] = {
      // The host asks for a result before any pass: an empty log.
      {"GetResult0 before any ResetStats0",
       {{Op::kResult, "", "", 0, kEmptySummary}},
       false},
      // QSOs before any pass are scored; refusals leave no report.
      {"AddData0 before any ResetStats0",
       {{Op::kAdd, "QQ9ZZZ", "MW", kAccepted},
        {Op::kAddRefused, "", "", kRefused},
        {Op::kResult, "", "", 4, kOneQsoSummary}},
       false},
      // A QSO after the result joins the same pass.
      {"AddData0 after GetResult0",
       {{Op::kReset},
        {Op::kAdd, "QQ9ZZZ", "MW", kAccepted},
        {Op::kResult, "", "", 4, kOneQsoSummary},
        {Op::kAdd, "QQ8YYY", "TW", kAccepted},
        {Op::kResult, "", "", 8, kTwoQsoSummary}},
       true},
      // The second result is built afresh and is the same.
      {"two GetResult0 in a row",
       {{Op::kReset},
        {Op::kAdd, "QQ9ZZZ", "MW", kAccepted},
        {Op::kResult, "", "", 4, kOneQsoSummary},
        {Op::kResult, "", "", 4, kOneQsoSummary}},
       true},
      // Removing from an empty table: 1 with both exchanges, else 0.
      {"RemoveData0 on an empty table",
       {{Op::kReset},
        {Op::kRemove, "QQ9ZZZ", "", 1},
        {Op::kRemoveNoExchange, "QQ9ZZZ", "", 0},
        {Op::kResult, "", "", 0, kEmptySummary}},
       true},
      {"RemoveData0 before any ResetStats0",
       {{Op::kRemove, "QQ9ZZZ", "", 1},
        {Op::kResult, "", "", 0, kEmptySummary}},
       false},
      // Nothing logged yet: nothing to warn about.
      {"CheckCall0 before anything",
       {{Op::kCheck, "QQ9ZZZ", "", kCallClear}},
       false},
      // The warning goes away with the QSO; another QSO keeps the table
      // from being empty, so the tour itself must forget it.
      {"CheckCall0 after RemoveData0",
       {{Op::kReset},
        {Op::kAdd, "QQ8YYY", "TW", kAccepted},
        {Op::kAdd, "QQ9ZZZ", "MW", kAccepted},
        {Op::kCheck, "QQ9ZZZ", "", kCallWarned},
        {Op::kRemove, "QQ9ZZZ", "", 1},
        {Op::kCheck, "QQ9ZZZ", "", kCallClear},
        {Op::kCheck, "QQ8YYY", "", kCallWarned}},
       true},
      // A new pass after the result forgets the old one.
      {"ResetStats0 after GetResult0",
       {{Op::kReset},
        {Op::kAdd, "QQ9ZZZ", "MW", kAccepted},
        {Op::kResult, "", "", 4, kOneQsoSummary},
        {Op::kReset},
        {Op::kResult, "", "", 0, kEmptySummary}},
       true},
  };
  for (const CallOrder& order : kOrders) {
    SCOPED_TRACE(order.what);
    FakePlatform platform;
    FakeHeaderDialog dialog;
    ContestPlugin plugin(&platform, &dialog);
    for (size_t i = 0; i < order.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const Step& step = order.steps[i];
      switch (step.op) {
        case Op::kReset:
          EXPECT_EQ(plugin.ResetStats("QQ1AAA", 0), 1);
          break;
        case Op::kAdd:
          EXPECT_EQ(plugin.AddData(Qso(step.call, step.code)), step.expect);
          break;
        case Op::kAddRefused:
          EXPECT_EQ(plugin.AddData(Refused()), step.expect);
          break;
        case Op::kRemove:
          EXPECT_EQ(plugin.RemoveData(Qso(step.call, "MW")), step.expect);
          break;
        case Op::kRemoveNoExchange:
          EXPECT_EQ(plugin.RemoveData(Qso(step.call, "")), step.expect);
          break;
        case Op::kResult: {
          int32_t score = -99;
          EXPECT_STREQ(plugin.GetResult(&score), step.text);
          EXPECT_EQ(score, step.expect);
          break;
        }
        case Op::kCheck: {
          char warning[300];
          std::memset(warning, 0x5A, sizeof warning);
          EXPECT_EQ(plugin.CheckCall(step.call, "CW", "80", warning),
                    step.expect);
          if (step.expect == kCallWarned) {
            const std::string head = "QSO c " + std::string(step.call);
            EXPECT_EQ(std::string(warning).rfind(head + " \xC2 ", 0), 0u);
          } else {
            EXPECT_EQ(warning[0], 0x5A) << "the buffer is left untouched";
          }
          break;
        }
      }
    }
    EXPECT_EQ(platform.files.count("err.txt"), order.report_exists ? 1u : 0u);
    EXPECT_LE(platform.started_programs.size(), 1u);
  }
}

}  // namespace
}  // namespace stats
