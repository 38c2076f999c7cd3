// Wine tests of the real Stats.dll where an export meets Windows: a log that
// cannot be written, names Windows reserves, a host that calls in while the
// header dialog is open, and texts too big for memory.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/wine/support/stats_dll.h"

namespace stats_test {
namespace {

constexpr char kCaption[] = "Tarvok Melindrastu";

// Runs `work` on a thread of its own, which stands for the host's thread:
// the dialogs and message boxes it shows are answered from the test's
// thread.
class HostThread {
 public:
  explicit HostThread(std::function<void()> work) : work_(std::move(work)) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &id_);
  }
  ~HostThread() {
    WaitForSingleObject(thread_, kPatienceMs);
    CloseHandle(thread_);
  }
  DWORD id() const { return id_; }
  bool Done(DWORD wait_ms = 0) const {
    return WaitForSingleObject(thread_, wait_ms) == WAIT_OBJECT_0;
  }

  // A visible dialog window (a dialog or a message box) of this thread.
  HWND FindDialog() const {
    HWND found = nullptr;
    EnumThreadWindows(id_, CollectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
  }

 private:
  static BOOL CALLBACK CollectDialog(HWND window, LPARAM found) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }

  static DWORD WINAPI Run(void* self) {
    static_cast<HostThread*>(self)->work_();
    return 0;
  }

  std::function<void()> work_;
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
};

std::string WindowText(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM text) {
  char name[16] = "";
  GetClassNameA(child, name, sizeof name);
  if (std::string(name) == "Static") {
    *reinterpret_cast<std::string*>(text) += WindowText(child);
  }
  return TRUE;
}

// The message of a message box: the text of its static controls.
std::string MessageText(HWND box) {
  std::string text;
  EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
  return text;
}

// One GetResult0 on the host's thread. A message box it shows is read and
// closed with OK.
struct ResultCall {
  std::string summary;
  int handed_back = 12345;
  std::string message;  // the box's text, empty when none came
};

ResultCall GetResultAnsweringMessages(StatsDll* dll) {
  ResultCall call;
  HostThread host([&] { call.summary = dll->GetResult(&call.handed_back); });
  HWND box = nullptr;
  WaitUntil([&] {
    box = host.FindDialog();
    return box != nullptr || host.Done();
  });
  if (box != nullptr) {
    call.message = MessageText(box);
    // The box is modal: the export is still inside GetResult0.
    EXPECT_FALSE(host.Done());
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  EXPECT_TRUE(host.Done(kPatienceMs));
  return call;
}

// ResetStats0 with the export requested, confirmed with OK in the dialog.
void StartConfirmedPass(StatsDll* dll, const char* my_call) {
  HostThread host([&] { EXPECT_EQ(dll->ResetStats(my_call, 1), 1); });
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    dialog = host.FindDialog();
    return dialog != nullptr;
  }));
  EXPECT_EQ(WindowText(dialog), kCaption);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(host.Done(kPatienceMs));
}

const QsoEntry kQso = {"QQ9ZZZ", 14025000, "CW",  "20", SampleDay(14, 5),
                      "599",    "599",    "MA", "TW"};
constexpr char kOldLog[] = "START-OF-LOG: 3.0\r\nold log\r\nEND-OF-LOG:\r\n";

std::string NotWritten(const std::string& file, const char* reason) {
  return "The Cabrillo log " + file + " was not written: " + reason + ".";
}

// The hold_file helper beside this test program.
std::string HelperPath() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string helper = path;
  return helper.substr(0, helper.find_last_of('\\') + 1) + "hold_file.exe";
}

// A second process that holds `file` open without sharing while it lives.
class FileHolder {
 public:
  explicit FileHolder(const std::string& file) {
    const std::string tag = std::to_string(GetCurrentProcessId());
    ready_ = CreateEventA(nullptr, TRUE, FALSE, ("hold-ready-" + tag).c_str());
    release_ =
        CreateEventA(nullptr, TRUE, FALSE, ("hold-release-" + tag).c_str());
    std::string command = "\"" + HelperPath() + "\" " + file +
                          " hold-ready-" + tag + " hold-release-" + tag;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0,
                       nullptr, nullptr, &startup, &process_)) {
      held_ = WaitForSingleObject(ready_, kPatienceMs) == WAIT_OBJECT_0;
    }
  }
  ~FileHolder() {
    SetEvent(release_);
    if (process_.hProcess != nullptr) {
      WaitForSingleObject(process_.hProcess, kPatienceMs);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(ready_);
    CloseHandle(release_);
  }
  bool held() const { return held_; }

 private:
  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
  PROCESS_INFORMATION process_ = {};
  bool held_ = false;
};

// A log that cannot be written is never handed back as exported: the host
// gets the score, the operator a message naming the file and the reason,
// and the earlier log stays as it was, with no temporary file beside it.
TEST(ExportFaultsWineTest, AFailedWriteIsReportedAndNotHandedBackAsDone) {
  // Held open by another program without sharing.
  {
    StatsDll dll;
    ASSERT_TRUE(dll.loaded());
    dll.WriteFile("QQ1AAA.cbr", kOldLog);
    StartConfirmedPass(&dll, "QQ1AAA");
    dll.AddData(kQso);
    FileHolder holder("QQ1AAA.cbr");
    ASSERT_TRUE(holder.held());
    const ResultCall call = GetResultAnsweringMessages(&dll);
    EXPECT_EQ(call.handed_back, 4);
    EXPECT_NE(call.summary.find("\r\nScore: 4\r\n"), std::string::npos);
    EXPECT_EQ(call.message,
              NotWritten("QQ1AAA.cbr", "the file is in use by another program"));
    EXPECT_EQ(dll.ListFiles(), "Plugins, QQ1AAA.cbr, err.txt");
  }
  // Read-only.
  {
    StatsDll dll;
    ASSERT_TRUE(dll.loaded());
    dll.WriteFile("QQ1AAA.cbr", kOldLog);
    SetFileAttributesA("QQ1AAA.cbr", FILE_ATTRIBUTE_READONLY);
    StartConfirmedPass(&dll, "QQ1AAA");
    dll.AddData(kQso);
    const ResultCall call = GetResultAnsweringMessages(&dll);
    EXPECT_EQ(call.handed_back, 4);
    EXPECT_EQ(call.message,
              NotWritten("QQ1AAA.cbr", "the file or its folder is read-only"));
    std::string log;
    ASSERT_TRUE(dll.ReadFile("QQ1AAA.cbr", &log));
    EXPECT_EQ(log, kOldLog);
    EXPECT_EQ(dll.ListFiles(), "Plugins, QQ1AAA.cbr, err.txt");

    // Once the file may be written again, the next export goes through.
    SetFileAttributesA("QQ1AAA.cbr", FILE_ATTRIBUTE_NORMAL);
    const ResultCall again = GetResultAnsweringMessages(&dll);
    EXPECT_EQ(again.handed_back, -1);
    EXPECT_EQ(again.message, "");
    ASSERT_TRUE(dll.ReadFile("QQ1AAA.cbr", &log));
    EXPECT_EQ(log.rfind("START-OF-LOG: 3.0\r\nTARVOK MELINDRASTU\r\n", 0), 0u);
  }
}

// Callsigns that Windows takes for devices give a file of their own name
// with "_" behind the device part; the longest name the file system takes
// is written, since the temporary name is no longer than the final one.
TEST(ExportFaultsWineTest, ReservedAndLongestNamesAreWritten) {
  const std::string kLongest(251, 'Q');  // 255 characters with ".cbr"
  const struct {
    std::string my_call;
    std::string file;
  } kCases[] = {
      {"CON", "CON_.cbr"},     {"nul", "nul_.cbr"},
      {"Aux", "Aux_.cbr"},     {"PRN", "PRN_.cbr"},
      {"COM1", "COM1_.cbr"},   {"lpt9", "lpt9_.cbr"},
      {"CON.QQ1", "CON_.QQ1.cbr"},
      {kLongest, kLongest + ".cbr"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    StatsDll dll;
    ASSERT_TRUE(dll.loaded());
    StartConfirmedPass(&dll, c.my_call.c_str());
    dll.AddData(kQso);
    const ResultCall call = GetResultAnsweringMessages(&dll);
    EXPECT_EQ(call.handed_back, -1);
    EXPECT_EQ(call.message, "");
    std::vector<std::string> names = {c.file, "Plugins", "err.txt"};
    std::sort(names.begin(), names.end());  // listed in byte order
    EXPECT_EQ(dll.ListFiles(), names[0] + ", " + names[1] + ", " + names[2]);
    std::string log;
    ASSERT_TRUE(dll.ReadFile(c.file, &log));
    EXPECT_NE(log.find("\r\nCALLSIGN: " + c.my_call + "\r\n"),
              std::string::npos);
  }

  // One character more and the name is refused: said so, not handed back.
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  const std::string too_long = kLongest + "Q";
  StartConfirmedPass(&dll, too_long.c_str());
  const ResultCall call = GetResultAnsweringMessages(&dll);
  EXPECT_EQ(call.handed_back, 0);
  EXPECT_EQ(call.message,
            NotWritten(too_long + ".cbr",
                       "the file name is not valid on this system"));
  EXPECT_EQ(dll.ListFiles(), "Plugins, err.txt");
}

// The host's timers run while the header dialog is open (it has no owner
// window), and may call GetResult0 from inside ResetStats0 on the same
// thread. Such a call never writes the log, and the header is taken only
// after OK.
StatsDll* g_dll = nullptr;
struct NestedCall {
  bool made = false;
  int handed_back = 12345;
  std::string summary;
  bool log_after = true;
  std::string settings_after;
} g_nested;

void CALLBACK CallGetResultFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  g_nested.summary = g_dll->GetResult(&g_nested.handed_back);
  g_nested.log_after = g_dll->Exists("QQ1AAA.cbr");
  g_dll->ReadFile("Plugins\\ZORMI.ini", &g_nested.settings_after);
  g_nested.made = true;
}

TEST(ExportFaultsWineTest, NoExportFromInsideTheHeaderDialog) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  g_dll = &dll;
  // A pass confirmed and exported before.
  StartConfirmedPass(&dll, "QQ1AAA");
  dll.AddData(kQso);
  EXPECT_EQ(GetResultAnsweringMessages(&dll).handed_back, -1);
  ASSERT_TRUE(dll.Remove("QQ1AAA.cbr"));
  std::string settings_before;
  ASSERT_TRUE(dll.ReadFile("Plugins\\ZORMI.ini", &settings_before));

  // The next pass: a timer of the host's thread fires while the dialog is
  // open.
  HostThread host([&] {
    SetTimer(nullptr, 0, 100, CallGetResultFromTimer);
    EXPECT_EQ(dll.ResetStats("QQ1AAA", 1), 1);
  });
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    dialog = host.FindDialog();
    return dialog != nullptr;
  }));
  ASSERT_TRUE(WaitUntil([] { return g_nested.made; }));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(g_nested.handed_back, 0);
  EXPECT_NE(g_nested.summary.find("\r\nScore: 0\r\n"), std::string::npos);
  EXPECT_FALSE(g_nested.log_after);
  // Only the score went into the settings file.
  EXPECT_EQ(g_nested.settings_after,
            settings_before.substr(0, settings_before.find("Claimed=")) +
                "Claimed=0\r\n");

  SetDlgItemTextA(dialog, 1007, "Ivan Petrov");  // NAME
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(host.Done(kPatienceMs));
  g_dll = nullptr;

  // After OK the pass exports as usual, with the whole header.
  dll.AddData(kQso);
  EXPECT_EQ(GetResultAnsweringMessages(&dll).handed_back, -1);
  std::string log;
  ASSERT_TRUE(dll.ReadFile("QQ1AAA.cbr", &log));
  EXPECT_NE(log.find("\r\nNAME: Ivan Petrov\r\nADDRESS: \r\nOPERATORS: "
                     "QQ1AAA\r\nSOAPBOX: \r\nQSO: 14025 CW"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("END-OF-LOG:"), log.size() - 13);
}

// Texts too big for memory make an allocation fail inside the plug-in. The
// exception stops at the export: the QSO is refused, the process lives on,
// and the plug-in keeps working.
TEST(ExportFaultsWineTest, HugeTextsDoNotEndTheHost) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  EXPECT_EQ(dll.ResetStats("QQ1AAA", 0), 1);
  std::string huge(64u << 20, 'Q');
  int accepted = 0;
  int refused = 0;
  for (int i = 0; i < 40 && refused == 0; ++i) {
    huge[0] = static_cast<char>('A' + i % 26);
    huge[1] = static_cast<char>('A' + i / 26);
    QsoEntry qso = kQso;
    qso.call = huge.c_str();
    qso.rst_sent = huge.c_str();
    qso.rst_rcvd = huge.c_str();
    const int result = dll.AddData(qso);
    (result == 1 ? accepted : refused) += 1;
    EXPECT_TRUE(result == 0 || result == 1) << result;
  }
  EXPECT_GT(accepted, 0);
  EXPECT_EQ(refused, 1) << "an allocation should have failed by now";
  int handed_back = 12345;
  const std::string summary = dll.GetResult(&handed_back);
  EXPECT_EQ(summary,
            "\t\t\tTARVOK MELINDRASTU\r\n\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB"
            "\r\n20\t " + std::to_string(accepted) + "\t " +
            std::to_string(accepted + 3) + "\t 1\t 0\t " +
            std::to_string(accepted) + "\t 0\r\nTotal\t " +
            std::to_string(accepted) + "\t " + std::to_string(accepted + 3) +
            "\t 1\t 0\t " + std::to_string(accepted) + "\t 0\r\n\r\nScore: " +
            std::to_string(accepted + 3) + "\r\n");
  EXPECT_EQ(handed_back, accepted + 3);

  // A new pass gives the memory back, and everything works as before.
  huge = std::string();
  EXPECT_EQ(dll.ResetStats("QQ1AAA", 0), 1);
  EXPECT_EQ(dll.AddData(kQso), 1);
  EXPECT_EQ(dll.GetResult(&handed_back),
            "\t\t\tTARVOK MELINDRASTU\r\n\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB"
            "\r\n20\t 1\t 4\t 1\t 0\t 1\t 0\r\nTotal\t 1\t 4\t 1\t 0\t 1\t 0"
            "\r\n\r\nScore: 4\r\n");
  EXPECT_EQ(handed_back, 4);
}

}  // namespace
}  // namespace stats_test
