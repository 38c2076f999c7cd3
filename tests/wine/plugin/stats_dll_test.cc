// The real Stats.dll under Wine, loaded and called as the host does: export
// names, a whole pass, the files it leaves, the call check, the mode panel
// start and the setup message box.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine/support/stats_library.h"

namespace stats_test {
namespace {

// Loaded once by the HostFolder environment before any test runs; every test calls through this
// one copy, so state left by one test stays until the next Reset.
StatsLibrary g_stats;
// The temporary host folder, which is also the current directory, so relative names such as
// "err.txt" resolve inside it.
std::string g_folder;

// Reads the file in binary so "\r\n" is compared byte for byte; a file that cannot be opened
// yields an empty string, which the panel test's polling loop treats as "not yet".
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A host folder of our own: Plugins\Stats.dll and, unless the run is about
// a missing panel, the marker program as Plugins\Modepad.exe.
class HostFolder : public ::testing::Environment {
 public:
  // Builds a folder named after the process id, for example stats_dll_test_1234, copies the DLL
  // (and the marker) into Plugins, then loads the library from there.
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    g_folder = std::string(temp) + "stats_dll_test_" +
               std::to_string(GetCurrentProcessId());
    // Results are not checked because the folders may remain from an earlier run with the same id.
    CreateDirectoryA(g_folder.c_str(), nullptr);
    CreateDirectoryA((g_folder + "\\Plugins").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(STATS_DLL_PATH, (g_folder + "\\Plugins\\Stats.dll").c_str(), FALSE));
#ifndef STATS_TEST_WITHOUT_PANEL
    ASSERT_TRUE(CopyFileA(PANEL_MARKER_PATH,
                          (g_folder + "\\Plugins\\Modepad.exe").c_str(), FALSE));
#endif
    // The directory change comes before the deletions and the load, so the relative names below
    // and the files the plug-in writes all refer to this folder.
    ASSERT_TRUE(SetCurrentDirectoryA(g_folder.c_str()));
    // Process ids come round again: a folder of an earlier run starts clean.
    for (const char* name : {"panel_starts.txt", "err.txt", "Plugins\\ZORMI.ini"}) {
      // Failures are ignored: on a fresh folder none of these files exist.
      DeleteFileA(name);
    }
    // Loaded by a relative path, so it depends on the copy and the directory change above.
    ASSERT_TRUE(g_stats.Load("Plugins\\Stats.dll"));
  }
};

// Registered during static initialisation so that it is set up before the first test.
const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new HostFolder);

// What the host leaves in the arguments the plug-in does not read: null
// pointers, or garbage that must never be dereferenced.
const char* const kNull = nullptr;
// Not null, so a null check would not stop a read through it; a call passes only if it never reads
// these arguments.
const char* const kGarbage = reinterpret_cast<const char*>(0x10);

// Only my_call and cabrillo carry meaning; every other pointer is `unused`, and the numbers are
// out-of-range fillers.
int Reset(const char* my_call, int cabrillo, const char* unused = kNull) {
  const void* unused_time = unused;
  return g_stats.reset_stats(unused, cabrillo, my_call, unused_time,
                             unused_time, unused, unused, unused, unused,
                             unused, unused, unused, unused, unused, unused,
                             -7, -7, -7, 1e300, -1e300, unused, unused,
                             unused);
}

// One logged contact, with defaults for the fields most tests leave alone.
struct Qso {
  const char* call;
  const char* band;
  const char* mode;
  const char* exch_rcvd;
  double day_count = 40971.5;  // 3 March 2012, 12:00
  int32_t status = 0;
  unsigned freq_hz = 3512999;
  const char* exch_sent = "MA";
};

// The own call "QQ1AAA" matches Reset, and the reports "599" sent and "579" received are the ones
// that appear in err.txt lines.
int Add(const Qso& q, const char* unused = kNull) {
  HostDateTime time{q.day_count, q.status};
  const void* unused_time = unused;
  return g_stats.add_data("QQ1AAA", q.call, &time, unused_time, unused_time,
                          unused_time, 0xDEADBEEF, q.freq_hz, q.mode, "599",
                          "579", q.exch_sent, q.exch_rcvd, unused, unused,
                          unused, unused, unused, unused, unused, unused,
                          unused, "QQ", -1, -1, -1, 1e300, -1e300, unused,
                          "extra", unused, q.band, unused);
}

// A removal reads only the call, mode, band and both exchanges.
int Remove(const Qso& q, const char* unused = kNull) {
  const void* unused_time = unused;
  return g_stats.remove_data(unused, q.call, unused_time, unused_time,
                             unused_time, unused_time, 0xDEADBEEF, 0xDEADBEEF,
                             q.mode, unused, unused, q.exch_sent, q.exch_rcvd,
                             unused, unused, unused, unused, unused, unused,
                             unused, unused, unused, unused, -1, -1, -1,
                             1e300, -1e300, unused, unused, unused, q.band,
                             unused);
}

// `warning` is the output buffer the plug-in fills; the return value is the check's verdict.
int Check(const char* call, const char* mode, const char* band,
          char* warning, const char* unused = kNull) {
  return g_stats.check_call(call, 0xDEADBEEF, 0xDEADBEEF, mode, unused,
                            unused, unused, unused, unused, unused, unused,
                            unused, unused, unused, -1, -1, -1, 1e300, -1e300,
                            unused, unused, unused, unused, unused, band,
                            unused, nullptr, warning);
}

// Equal addresses under both names mean one function sits behind the decorated and plain export.
TEST(StatsDllTest, EveryExportHasBothNamesAtOneAddress) {
  for (const ExportName& name : kExportNames) {
    SCOPED_TRACE(name.plain);
    FARPROC decorated = GetProcAddress(g_stats.module, name.decorated);
    FARPROC plain = GetProcAddress(g_stats.module, name.plain);
    ASSERT_NE(decorated, nullptr);
    EXPECT_EQ(decorated, plain);
  }
}

TEST(StatsDllTest, SetNameAndCounts) {
  EXPECT_STREQ(g_stats.get_set_name(0), "Tarvok Melindrastu");
  for (int index : {1, -1, 1000}) {
    const char* name = g_stats.get_set_name(index);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "");
  }
  EXPECT_EQ(g_stats.get_number_of_sets(), 1);
  EXPECT_EQ(g_stats.get_exchange_count(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(g_stats.get_exchange_count("", "", ""), 1);
  // "MW" passes with garbage in the other arguments, so only the first is read; the test expects a
  // two-letter upper-case code, so lower case, three letters and empty text fail.
  EXPECT_EQ(g_stats.is_valid_exchange("MW", kGarbage, kGarbage, kGarbage, 0, 0, 0), 1);
  EXPECT_EQ(g_stats.is_valid_exchange("JR", kNull, kNull, kNull, 0, 0, 0), 1);
  EXPECT_EQ(g_stats.is_valid_exchange("mw", kNull, kNull, kNull, 0, 0, 0), 0);
  EXPECT_EQ(g_stats.is_valid_exchange("MWX", kNull, kNull, kNull, 0, 0, 0), 0);
  EXPECT_EQ(g_stats.is_valid_exchange("", kNull, kNull, kNull, 0, 0, 0), 0);
}

TEST(StatsDllTest, WholePassThroughTheDecoratedNames) {
  // The whole pass runs twice; since err.txt and the totals must match both times, each Reset has
  // to start the log and the file afresh.
  for (const char* unused : {kNull, kGarbage}) {
    SCOPED_TRACE(unused == kNull ? "null arguments" : "garbage arguments");
    ASSERT_EQ(Reset("QQ1AAA", 0, unused), 1);
    // 80: five QSOs (one BPSK63, three CW, one SSB) with three codes;
    // 40: three QSOs (two CW, one SSB) with two codes.
    const Qso log[] = {
        {"QQ1B", "80", "BPSK63", "MW"}, {"QQ2B", "80", "CW", "TW"},
        {"QQ3B", "80", "CW", "RA"},     {"QQ4B", "80", "CW", "MW"},
        {"QQ5B", "80", "SSB", "TW"},    {"QQ1B", "40", "CW", "MW"},
        {"QQ2B", "40", "CW", "MW"},     {"QQ3B", "40", "SSB", "PO"},
    };
    for (const Qso& q : log) EXPECT_EQ(Add(q, unused), 1);
    // Accepted, yet the 80 row still counts 5 QSOs, not 6.
    EXPECT_EQ(Add(log[0], unused), 1);  // an equal QSO is stored once
    // The day fraction is 07:05:40, which err.txt shows as 0705; the frequency 3512999 Hz shows as
    // 3512, truncated to kHz.
    Qso rtty{"QQ9ZZZ", "80", "RTTY", "", 40971 + (7 * 3600 + 5 * 60 + 40) / 86400.0};
    rtty.exch_sent = "";
    // Rejected with 0, and it leaves the "No contest mode" line in err.txt.
    EXPECT_EQ(Add(rtty, unused), 0);
    Qso no_rcvd{"QQ9ZZZ", "80", "CW", "", 40971 + (7 * 3600 + 5 * 60 + 40) / 86400.0};
    EXPECT_EQ(Add(no_rcvd, unused), 0);
    Qso extra{"QQ7X", "20", "CW", "MW"};
    EXPECT_EQ(Add(extra, unused), 1);
    // The first removal undoes the add, leaving the 20 row empty; with the received exchange
    // changed, the second no longer matches and returns 0.
    EXPECT_EQ(Remove(extra, unused), 1);
    extra.exch_rcvd = "";
    EXPECT_EQ(Remove(extra, unused), 0);

    // The sentinel shows that get_result writes the score: 14 points on 80 plus 9 on 40 gives 23.
    int score = -99;
    EXPECT_STREQ(g_stats.get_result(&score),
                 "\t\t\tTARVOK MELINDRASTU\r\n"
                 "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n"
                 "80\t 5\t 14\t 3\t 1\t 3\t 1\r\n"
                 "40\t 3\t 9\t 2\t 0\t 2\t 1\r\n"
                 "20\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                 "Total\t 8\t 23\t 5\t 1\t 5\t 2\r\n"
                 "\r\n"
                 "Score: 23\r\n");
    EXPECT_EQ(score, 23);

    EXPECT_EQ(ReadWhole("err.txt"),
              "TARVOK MELINDRASTU TEST UBN file QQ1AAA\r\n\r\n"
              "QSO: 3512  RTTY  2012-03-03 0705  QQ1AAA  599    QQ9ZZZ  579   No contest mode \r\n"
              "QSO: 3512  CW  2012-03-03 0705  QQ1AAA  599  MA  QQ9ZZZ  579  No RX number\r\n");
    // "none" would show a missing file or key; the plug-in must have written the claimed score as
    // text.
    char claimed[64] = "";
    GetPrivateProfileStringA("Settings", "Claimed", "none", claimed,
                             sizeof claimed,
                             (g_folder + "\\Plugins\\ZORMI.ini").c_str());
    EXPECT_STREQ(claimed, "23");
  }
}

TEST(StatsDllTest, CallCheckInTheCurrentHour) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  // Any day in the current UTC hour; a check that straddles the turn of
  // the hour is repeated.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_EQ(Reset("QQ1AAA", 0), 1);
    GetSystemTime(&now);
    // One minute past the start of the current UTC hour on a fixed day; with wHour 0, last_hour
    // uses (0 + 23) % 24 = 23, so only the hour is compared, not the day.
    Qso same_tour{"QQ9ZZZ", "20", "CW", "MW", 40971 + now.wHour / 24.0 + 1 / 1440.0};
    Qso last_hour{"QQ8YYY", "20", "CW", "MW",
                  40971 + ((now.wHour + 23) % 24) / 24.0 + 1 / 1440.0};
    ASSERT_EQ(Add(same_tour), 1);
    ASSERT_EQ(Add(last_hour), 1);
    char warning[512];
    std::memset(warning, '#', sizeof warning);
    // Garbage in the unused slots must not affect a check that returns 4 and writes a warning;
    // another mode or another hour returns 1.
    const int warned = Check("QQ9ZZZ", "CW", "20", warning, kGarbage);
    const int other_mode = Check("QQ9ZZZ", "SSB", "20", warning);
    const int other_hour = Check("QQ8YYY", "CW", "20", warning);
    SYSTEMTIME after;
    GetSystemTime(&after);
    // If the hour turned during the checks, the verdicts are unreliable and the attempt is
    // repeated from Reset.
    if (after.wHour != now.wHour) continue;
    EXPECT_EQ(warned, 4);
    EXPECT_EQ(other_mode, 1);
    EXPECT_EQ(other_hour, 1);
    EXPECT_STREQ(warning,
                 "QSO c QQ9ZZZ \xC2 \xCE\xC4\xCD\xCE\xCC \xC8 \xD2\xCE\xCC"
                 " \xC6\xC5 \xD2\xD3\xD0\xC5 \xCF\xD0\xCE\xC2\xCE\xC4\xC8"
                 "\xD2\xDC \xCD\xC5\xCB\xDC\xC7\xDF !!!");
    return;
  }
  // Reached only when both attempts straddled an hour.
  FAIL() << "the hour turned twice";
}

TEST(StatsDllTest, HugeAndOddTextsAreCopiedWhole) {
  ASSERT_EQ(Reset("QQ1AAA", 0), 1);
  // A 1 MiB call and a band made of non-ASCII bytes test that neither is cut or changed when
  // stored.
  const std::string huge(1 << 20, 'Q');
  const std::string odd = "\x80\xFF\xC2\xE0";
  Qso q{huge.c_str(), odd.c_str(), "CW", "MW"};
  SYSTEMTIME now;
  GetSystemTime(&now);
  q.day_count = 40971 + now.wHour / 24.0;
  ASSERT_EQ(Add(q), 1);
  int score = 0;
  const std::string text = g_stats.get_result(&score);
  // The odd band text labels its own row: 1 QSO, 4 points, 1 new code, 1 CW.
  EXPECT_NE(text.find(odd + "\t 1\t 4\t 1\t 0\t 1\t 0\r\n"), std::string::npos);
  std::vector<char> warning(1024, '#');
  const int result = Check(huge.c_str(), "CW", odd.c_str(), warning.data());
  if (result == 4) {  // unless the hour has just turned
    // The warning stops at 255 characters plus its NUL at index 255; index 256 keeps its '#', so
    // nothing past 256 bytes was written.
    EXPECT_EQ(std::strlen(warning.data()), 255u);
    EXPECT_EQ(warning[256], '#');
  }
}

#ifndef STATS_TEST_WITHOUT_PANEL
// Two Resets in one process must start the panel once.
TEST(StatsDllTest, ModePanelStartsOncePerProcess) {
  ASSERT_EQ(Reset("QQ1AAA", 0), 1);
  ASSERT_EQ(Reset("QQ1AAA", 0), 1);
  // The panel runs on its own; give it time to leave its mark.
  std::string starts;
  // Polls for up to 100 × 50 ms = 5 s, then waits 500 ms more so that a second start would have
  // time to append its line.
  for (int i = 0; i < 100 && starts.empty(); ++i) {
    Sleep(50);
    starts = ReadWhole("panel_starts.txt");
  }
  Sleep(500);
  EXPECT_EQ(ReadWhole("panel_starts.txt"), "started\n");
}
#else
// Without Plugins\Modepad.exe, Reset still succeeds and the empty log scores 0.
TEST(StatsDllTest, MissingModePanelIsIgnored) {
  EXPECT_EQ(Reset("QQ1AAA", 0), 1);
  EXPECT_EQ(Reset("QQ1AAA", 0), 1);
  int score = -1;
  g_stats.get_result(&score);
  EXPECT_EQ(score, 0);
}
#endif

// The setup message box: found among this process's windows, read and
// closed with its OK button.
struct FoundBox {
  HWND window = nullptr;
};

// "#32770" is the dialog class; enumeration stops at the first visible one owned by this process.
BOOL CALLBACK FindOwnDialog(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char class_name[64] = "";
  GetClassNameA(window, class_name, sizeof class_name);
  if (process == GetCurrentProcessId() && std::strcmp(class_name, "#32770") == 0 &&
      IsWindowVisible(window)) {
    reinterpret_cast<FoundBox*>(found)->window = window;
    return FALSE;
  }
  return TRUE;
}

// Collects each child's text, up to 255 characters, whether or not it is a button.
BOOL CALLBACK CollectTexts(HWND child, LPARAM texts) {
  char text[256] = "";
  GetWindowTextA(child, text, sizeof text);
  reinterpret_cast<std::vector<std::string>*>(texts)->push_back(text);
  return TRUE;
}

TEST(StatsDllTest, SetupShowsItsMessageBox) {
  // The box is modal: SetupSet0 runs on a thread of its own.
  std::thread setup([] { g_stats.setup_set(); });
  FoundBox box;
  for (int i = 0; i < 200 && box.window == nullptr; ++i) {
    Sleep(50);
    EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&box));
  }
  ASSERT_NE(box.window, nullptr) << "no message box";
  char title[64] = "";
  GetWindowTextA(box.window, title, sizeof title);
  EXPECT_STREQ(title, "Error");  // the system's default title
  EXPECT_EQ(GetWindow(box.window, GW_OWNER), nullptr);
  std::vector<std::string> texts;
  EnumChildWindows(box.window, CollectTexts, reinterpret_cast<LPARAM>(&texts));
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "No additional setup for this contest"),
            texts.end());
  // Counts the standard button captions: the box must offer OK alone.
  int buttons = 0;
  for (const std::string& text : texts) {
    if (text == "OK" || text == "Cancel" || text == "&Yes" || text == "&No") ++buttons;
  }
  EXPECT_EQ(buttons, 1);
  // Posting IDOK closes the box, so setup_set returns and join can finish.
  EXPECT_TRUE(PostMessageA(box.window, WM_COMMAND, IDOK, 0));
  setup.join();
}

}  // namespace
}  // namespace stats_test
