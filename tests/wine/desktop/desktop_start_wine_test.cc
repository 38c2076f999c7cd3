// logcheck.exe and crosscheck.exe started as Explorer starts them, each in
// a new console of its own: double-clicked, the test answers the file or
// folder dialog; given a dropped path, they check at once. The page opened
// goes to a stand-in browser registered for .html in the prefix; the test
// reads the console, presses a key in it and sees the program end.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "desktop_driver.h"

namespace {

using desktop::Process;
using desktop::WindowsPath;

const std::string kLogcheck = WindowsPath(LOGCHECK_EXE);
const std::string kCrosscheck = WindowsPath(CROSSCHECK_EXE);
const std::string kBrowser = WindowsPath(BROWSER_EXE);
const std::string kWork = WindowsPath(WORK_DIR);
const std::string kRecord = kWork + "\\browser.txt";
const char kPrompt[] = "Press any key to close this window.";
const char kProgId[] = "StatsTest.Page";

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0],
                                    static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n - 1 : 0);
  return wide;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = _wfopen(Wide(path).c_str(), L"wb");
  ASSERT_NE(file, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::string& path) {
  std::wstring from = Wide(path);
  from.push_back(L'\0');  // a list of names, closed by an empty one
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

// The default value of HKCR\<key>, set; the old one comes back at the end.
class ClassesValue {
 public:
  ClassesValue(const std::string& key, const std::string& value) : key_(key) {
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) ==
        ERROR_SUCCESS) {
      char old[512] = {};
      DWORD size = sizeof old - 1;
      if (RegQueryValueExA(handle, nullptr, nullptr, nullptr,
                           reinterpret_cast<BYTE*>(old), &size) ==
          ERROR_SUCCESS) {
        had_ = true;
        old_ = old;
      }
      RegCloseKey(handle);
    }
    Set(value);
  }
  ~ClassesValue() {
    if (had_) {
      Set(old_);
    } else {
      RegDeleteKeyA(HKEY_CLASSES_ROOT, key_.c_str());
    }
  }

 private:
  void Set(const std::string& value) {
    HKEY handle;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key_.c_str(), 0, nullptr, 0,
                        KEY_WRITE, nullptr, &handle, nullptr) == ERROR_SUCCESS) {
      RegSetValueExA(handle, nullptr, 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
      RegCloseKey(handle);
    }
  }
  std::string key_, old_;
  bool had_ = false;
};

// Starts `exe` as Explorer does: in a new console of its own, with `path`
// as the one argument when a file or folder was dropped onto it.
Process StartAsExplorer(const std::string& exe, const std::string& path) {
  std::wstring command_line = L"\"" + Wide(exe) + L"\"";
  if (!path.empty()) command_line += L" \"" + Wide(path) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, &command_line[0], nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE, nullptr, Wide(kWork).c_str(),
                      &startup, &info)) {
    return Process();
  }
  CloseHandle(info.hThread);
  return Process(info.hProcess, info.dwProcessId);
}

// What the console of process `id` shows, its rows' trailing blanks cut and
// a line that the console wrapped joined again. Attaching makes this
// process one of the console's, so a program that has yet to see whether
// it has the console alone must not be read.
std::string ConsoleText(DWORD id) {
  FreeConsole();
  if (!AttachConsole(id)) return std::string();
  std::string text;
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen != INVALID_HANDLE_VALUE &&
      GetConsoleScreenBufferInfo(screen, &info)) {
    std::vector<char> row(info.dwSize.X);
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD got = 0;
      ReadConsoleOutputCharacterA(screen, row.data(), info.dwSize.X, {0, y},
                                  &got);
      std::string line(row.data(), got);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line;
      if (line.size() < static_cast<size_t>(info.dwSize.X)) text += "\n";
    }
  }
  if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
  FreeConsole();
  return text;
}

// Presses and releases Enter in the console of process `id`.
bool PressKey(DWORD id) {
  FreeConsole();
  if (!AttachConsole(id)) return false;
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  INPUT_RECORD keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  const bool ok = input != INVALID_HANDLE_VALUE &&
                  WriteConsoleInputW(input, keys, 2, &written) && written == 2;
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  FreeConsole();
  return ok;
}

// The visible dialog of process `id`, or null after `timeout_ms`.
HWND WaitForDialog(DWORD id, DWORD timeout_ms) {
  return desktop::WaitForWindow(id, "#32770", nullptr, timeout_ms);
}

bool Click(HWND dialog, int button) {
  HWND control = GetDlgItem(dialog, button);
  DWORD_PTR result;
  return control != nullptr &&
         SendMessageTimeoutW(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000,
                             &result) != 0;
}

// Types `path` as the file name of a file-open dialog and presses Open.
bool ChooseFile(HWND dialog, const std::string& path) {
  // The name box: a combo box (cmb13) in the Explorer-style dialog, an
  // edit (edt1) in the older one.
  HWND name = GetDlgItem(dialog, cmb13);
  if (name == nullptr) name = GetDlgItem(dialog, edt1);
  if (name == nullptr) return false;
  DWORD_PTR result;
  SendMessageTimeoutW(name, WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(Wide(path).c_str()),
                      SMTO_ABORTIFHUNG, 5000, &result);
  return Click(dialog, IDOK);
}

BOOL CALLBACK FindTree(HWND child, LPARAM found) {
  char name[32] = {};
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, "SysTreeView32") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// The folder tree of a folder dialog, or null.
HWND FolderTree(HWND dialog) {
  HWND tree = nullptr;
  EnumChildWindows(dialog, FindTree, reinterpret_cast<LPARAM>(&tree));
  return tree;
}

// The tree's selected item, or null.
LRESULT SelectedItem(HWND tree) {
  DWORD_PTR item = 0;
  if (!SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0,
                           SMTO_ABORTIFHUNG, 5000, &item)) {
    return 0;
  }
  return static_cast<LRESULT>(item);
}

// Selects `folder` in a folder dialog of process `id` and presses OK. The
// dialog takes the folder's name by BFFM_SETSELECTIONW, from its own
// memory. The dialog is visible before it has filled its tree and
// selected its first folder, which would undo a selection made earlier:
// the selection is made once the tree holds its first selection, and OK
// is pressed once the tree shows the new one.
bool ChooseFolder(HWND dialog, DWORD id, const std::string& folder) {
  HWND tree = nullptr;
  LRESULT first = 0;
  desktop::WaitUntil(
      [&] {
        tree = FolderTree(dialog);
        return tree != nullptr && (first = SelectedItem(tree)) != 0;
      },
      10000);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE,
                               id);
  if (process == nullptr) return false;
  const std::wstring name = Wide(folder);
  const SIZE_T size = (name.size() + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT,
                                PAGE_READWRITE);
  bool ok = remote != nullptr &&
            WriteProcessMemory(process, remote, name.c_str(), size, nullptr);
  DWORD_PTR result;
  ok = ok && SendMessageTimeoutW(dialog, BFFM_SETSELECTIONW, TRUE,
                                 reinterpret_cast<LPARAM>(remote),
                                 SMTO_ABORTIFHUNG, 5000, &result) != 0;
  if (ok && tree != nullptr) {
    desktop::WaitUntil([&] { return SelectedItem(tree) != first; }, 5000);
  }
  ok = ok && Click(dialog, IDOK);
  if (remote != nullptr) {
    // The dialog is gone before the memory is.
    desktop::WaitUntil([&] { return !IsWindow(dialog); }, 5000);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return ok;
}

class DesktopStartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The stand-in browser opens every .html page of the prefix while the
    // tests run.
    html_ = new ClassesValue(".html", kProgId);
    command_ = new ClassesValue(std::string(kProgId) + "\\shell\\open\\command",
                                "\"" + kBrowser + "\" \"%1\"");
    SetEnvironmentVariableW(L"STATS_BROWSER_RECORD", Wide(kRecord).c_str());
  }
  static void TearDownTestSuite() {
    delete command_;
    delete html_;
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kProgId) + "\\shell\\open").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kProgId) + "\\shell").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, kProgId);
  }

  // A fresh folder of logs: two stations that confirm each other.
  void SetUp() override {
    RemoveTree(kWork);
    CreateDirectoryW(Wide(kWork).c_str(), nullptr);
    CreateDirectoryW(Wide(Logs()).c_str(), nullptr);
    WriteFile(Logs() + "\\QQ1AAA.cbr",
              "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\n"
              "QSO:  3512 CW 2012-03-03 1206 QQ1AAA        599 MW     "
              "QQ2BBB        599 RA\r\nEND-OF-LOG:\r\n");
    WriteFile(Logs() + "\\QQ2BBB.cbr",
              "START-OF-LOG: 3.0\r\nCALLSIGN: QQ2BBB\r\n"
              "QSO:  3512 CW 2012-03-03 1206 QQ2BBB        599 RA     "
              "QQ1AAA        599 MW\r\nEND-OF-LOG:\r\n");
  }

  static std::string Logs() { return kWork + "\\Logs"; }

  // The pages the stand-in browser was asked to open, lower case.
  static std::vector<std::string> Opened() {
    std::vector<std::string> pages;
    std::string text = Lower(desktop::ReadWholeFile(kRecord));
    size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
      pages.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return pages;
  }

  // Waits for the prompt in the program's console, returns what the console
  // shows, presses a key and expects the program to end with `status`.
  // With `opens`, waits first until the browser was asked: by then the
  // program knows it was started from the desktop, and the console can be
  // read.
  static std::string CloseWithAKey(const Process& program, DWORD status,
                                   bool opens = true) {
    if (opens) {
      EXPECT_TRUE(desktop::WaitUntil([] { return !Opened().empty(); }, 30000))
          << "the browser was not asked";
    }
    std::string text;
    EXPECT_TRUE(desktop::WaitUntil(
        [&] {
          text = ConsoleText(program.id());
          return text.find(kPrompt) != std::string::npos;
        },
        30000))
        << "the console shows:\n" << text;
    // It waits for the key, however long.
    EXPECT_FALSE(program.WaitForExit(500));
    EXPECT_TRUE(PressKey(program.id()));
    EXPECT_TRUE(program.WaitForExit(10000));
    EXPECT_EQ(program.ExitCode(), status);
    return text;
  }

  static ClassesValue* html_;
  static ClassesValue* command_;
};

ClassesValue* DesktopStartTest::html_ = nullptr;
ClassesValue* DesktopStartTest::command_ = nullptr;

TEST_F(DesktopStartTest, LogcheckDoubleClickedAsksForTheLog) {
  Process program = StartAsExplorer(kLogcheck, "");
  ASSERT_TRUE(program.running());
  HWND dialog = WaitForDialog(program.id(), 20000);
  ASSERT_NE(dialog, nullptr) << "no file-open dialog";
  EXPECT_EQ(desktop::TextOf(dialog), "Choose the log to check");
  ASSERT_TRUE(ChooseFile(dialog, Logs() + "\\QQ1AAA.cbr"));
  const std::string page = Logs() + "\\QQ1AAA.cbr.html";
  const std::string text = CloseWithAKey(program, 0);
  EXPECT_NE(text.find("The report is in " + page), std::string::npos) << text;
  EXPECT_NE(text.find("It opens in your browser."), std::string::npos) << text;
  EXPECT_NE(desktop::ReadWholeFile(page).find("<html"), std::string::npos);
  EXPECT_EQ(Opened(), std::vector<std::string>{Lower(page)});
}

TEST_F(DesktopStartTest, LogcheckChecksADroppedLogAtOnce) {
  Process program = StartAsExplorer(kLogcheck, Logs() + "\\QQ2BBB.cbr");
  ASSERT_TRUE(program.running());
  const std::string page = Logs() + "\\QQ2BBB.cbr.html";
  const std::string text = CloseWithAKey(program, 0);
  EXPECT_NE(text.find("The report is in " + page), std::string::npos) << text;
  EXPECT_NE(desktop::ReadWholeFile(page).find("<html"), std::string::npos);
  EXPECT_EQ(Opened(), std::vector<std::string>{Lower(page)});
}

TEST_F(DesktopStartTest, LogcheckCancelledChecksNothing) {
  Process program = StartAsExplorer(kLogcheck, "");
  ASSERT_TRUE(program.running());
  HWND dialog = WaitForDialog(program.id(), 20000);
  ASSERT_NE(dialog, nullptr) << "no file-open dialog";
  ASSERT_TRUE(Click(dialog, IDCANCEL));
  const std::string text = CloseWithAKey(program, 2, false);
  EXPECT_NE(text.find("No log chosen; nothing was checked."),
            std::string::npos)
      << text;
  EXPECT_TRUE(Opened().empty());
  EXPECT_FALSE(Exists(Logs() + "\\QQ1AAA.cbr.html"));
}

TEST_F(DesktopStartTest, CrosscheckDoubleClickedAsksForTheFolder) {
  Process program = StartAsExplorer(kCrosscheck, "");
  ASSERT_TRUE(program.running());
  HWND dialog = WaitForDialog(program.id(), 20000);
  ASSERT_NE(dialog, nullptr) << "no folder dialog";
  ASSERT_TRUE(ChooseFolder(dialog, program.id(), Logs()));
  const std::string results = Logs() + "-results";
  const std::string text = CloseWithAKey(program, 0);
  EXPECT_NE(Lower(text).find(Lower("The results are in " + results)),
            std::string::npos)
      << text;
  EXPECT_TRUE(Exists(results + "\\verdicts.csv"));
  EXPECT_TRUE(Exists(results + "\\index.html"));
  EXPECT_EQ(Opened(), std::vector<std::string>{Lower(results + "\\index.html")});
}

TEST_F(DesktopStartTest, CrosscheckChecksADroppedFolderAtOnce) {
  Process program = StartAsExplorer(kCrosscheck, Logs());
  ASSERT_TRUE(program.running());
  const std::string results = Logs() + "-results";
  const std::string text = CloseWithAKey(program, 0);
  EXPECT_NE(text.find("The results are in " + results), std::string::npos)
      << text;
  EXPECT_EQ(desktop::ReadWholeFile(WORK_DIR "/Logs-results/verdicts.csv"),
            "log,line,call,verdict,correct\r\nQQ1AAA.cbr,3,QQ2BBB,OK,\r\n"
            "QQ2BBB.cbr,3,QQ1AAA,OK,\r\n");
  // The results page of the check itself, with the stations' pages.
  EXPECT_NE(desktop::ReadWholeFile(WORK_DIR "/Logs-results/index.html")
                .find("reports/QQ1AAA.html"),
            std::string::npos);
  EXPECT_EQ(Opened(), std::vector<std::string>{Lower(results + "\\index.html")});
}

// Started in a console that another program shares, as from a prompt, a
// program asks nothing, opens nothing and waits for no key.
TEST_F(DesktopStartTest, FromAPromptNothingIsAskedNorAwaited) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  for (const std::string& exe : {kLogcheck, kCrosscheck}) {
    SCOPED_TRACE(exe);
    std::wstring command_line = L"\"" + Wide(exe) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command_line[0], nullptr, nullptr,
                               FALSE, 0, nullptr, Wide(kWork).c_str(),
                               &startup, &info));
    CloseHandle(info.hThread);
    Process program(info.hProcess, info.dwProcessId);
    EXPECT_TRUE(program.WaitForExit(20000)) << "waits as if double-clicked";
    EXPECT_EQ(program.ExitCode(), 2u);  // the usage, as from a prompt
  }
  FreeConsole();
  EXPECT_TRUE(Opened().empty());
}

}  // namespace
