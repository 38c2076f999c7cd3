// The desktop on Windows: the file-open and folder dialogs, the shell's
// "open" for the default browser, and the console a double-click gives.
// Every call imported is one Windows XP has; see StartedFromDesktop for the
// one looked up at run time.
#include <windows.h>

#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop_start.h"
#include "platform/program_arguments_win32.h"

namespace stats {
namespace {

// COM for the calls of one dialog or one start: the folder dialog's new
// style needs an apartment, and ShellExecute may load shell extensions.
class ComApartment {
 public:
  ComApartment() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (initialized_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialized_;
};

class WindowsDesktop final : public Desktop {
 public:
  bool StartedFromDesktop() override {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) return false;
    // A prompt or a script shares its console with the programs it starts;
    // Explorer gives each console program a new one. The export lists that
    // tell what Windows XP SP3 has do not count GetConsoleProcessList, so
    // it is looked up rather than imported.
    using ProcessList = DWORD(WINAPI*)(LPDWORD, DWORD);
    const auto process_list = reinterpret_cast<ProcessList>(
        reinterpret_cast<void (*)()>(GetProcAddress(
            GetModuleHandleW(L"kernel32.dll"), "GetConsoleProcessList")));
    if (process_list != nullptr) {
      DWORD ids[2] = {};
      const DWORD count = process_list(ids, 2);
      if (count != 0) return count == 1;
    }
    // Without the list: a console made for this process still has its
    // cursor at the top left, where no prompt leaves it.
    CONSOLE_SCREEN_BUFFER_INFO screen;
    return GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE),
                                      &screen) &&
           screen.dwCursorPosition.X == 0 && screen.dwCursorPosition.Y == 0;
  }

  bool AskForFile(const std::string& title, const std::string& kind,
                  const std::string& patterns, std::string* path) override {
    // The filter is pairs of texts, each closed by a NUL, and one NUL more.
    std::wstring filter = Utf16FromUtf8(kind + " (" + patterns + ")");
    filter += L'\0';
    filter += Utf16FromUtf8(patterns);
    filter += L'\0';
    filter += L"All files (*.*)";
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    const std::wstring wide_title = Utf16FromUtf8(title);
    std::vector<wchar_t> name(32768, L'\0');
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = wide_title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                   OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    ComApartment com;
    if (!GetOpenFileNameW(&dialog)) return false;
    *path = Utf8FromUtf16(name.data());
    return !path->empty();
  }

  bool AskForFolder(const std::string& title, std::string* path) override {
    const std::wstring wide_title = Utf16FromUtf8(title);
    ComApartment com;
    BROWSEINFOW dialog = {};
    dialog.lpszTitle = wide_title.c_str();
    dialog.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&dialog);
    if (chosen == nullptr) return false;
    wchar_t name[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListW(chosen, name) != 0;
    CoTaskMemFree(chosen);
    if (!named) return false;
    *path = Utf8FromUtf16(name);
    return !path->empty();
  }

  bool OpenWithDefaultProgram(const std::string& path,
                              std::string* why) override {
    ComApartment com;
    // ShellExecute's old result: a value above 32 means started.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", Utf16FromUtf8(path).c_str(), nullptr,
                      nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    switch (result) {
      case SE_ERR_NOASSOC:
        *why = "no program is set to open this kind of file";
        break;
      case SE_ERR_FNF:
      case SE_ERR_PNF:
        *why = "file not found";
        break;
      case SE_ERR_ACCESSDENIED:
        *why = "access denied";
        break;
      default:
        *why = "error " + std::to_string(result);
    }
    return false;
  }

  void WaitForKey(const std::string& prompt) override {
    std::fputs(prompt.c_str(), stdout);
    std::fflush(stdout);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Keys pressed while the check ran are not the answer.
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD got = 0;
    while (ReadConsoleInputW(input, &record, 1, &got) && got == 1) {
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
        break;
      }
    }
  }
};

}  // namespace

Desktop& SystemDesktop() {
  static WindowsDesktop desktop;
  return desktop;
}

}  // namespace stats
