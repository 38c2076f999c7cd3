// Processes, windows and real mouse clicks for the Wine integration tests.
#include "desktop_driver.h"

#include <cstdio>
#include <utility>

namespace desktop {

// Only an absolute Unix path, one starting with '/', gets the Z: prefix and backslashes. For
// example, "/tmp/a.log" becomes "Z:\tmp\a.log", while "" or "C:\x" comes back as given.
std::string WindowsPath(const std::string& unix_path) {
  if (unix_path.empty() || unix_path[0] != '/') return unix_path;
  std::string path = "Z:" + unix_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Kills whatever this object held, then takes over the other's handle and id and leaves the source
// empty, so its destructor does nothing. The self check keeps a self-move from killing the
// process.
Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Kill();
    handle_ = std::exchange(other.handle_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

Process Process::Start(const std::string& exe, const std::string& arguments) {
  // The exe is quoted so that a path with spaces stays one argument. For example, "Z:\a b\x.exe"
  // with "-v" gives "\"Z:\a b\x.exe\" -v".
  std::string command_line = "\"" + exe + "\"";
  if (!arguments.empty()) command_line += " " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info = {};
  // CreateProcessA may write into the command-line buffer, hence the mutable &command_line[0]
  // rather than c_str().
  if (!CreateProcessA(exe.c_str(), &command_line[0], nullptr, nullptr, FALSE,
                      0, nullptr, nullptr, &startup, &info)) {
    return Process();
  }
  // Only the process handle is kept; the primary thread's handle is closed at once so it does not
  // stay open.
  CloseHandle(info.hThread);
  return Process(info.hProcess, info.dwProcessId);
}

bool Process::running() const {
  // A zero timeout only polls: WAIT_TIMEOUT means the process is still running, and an empty
  // Process never counts as running.
  return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

bool Process::WaitForExit(DWORD timeout_ms) const {
  return handle_ && WaitForSingleObject(handle_, timeout_ms) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
  // STILL_ACTIVE stays when there is no handle, so an empty Process reads like a live one here.
  DWORD code = STILL_ACTIVE;
  if (handle_) GetExitCodeProcess(handle_, &code);
  return code;
}

void Process::Kill() {
  if (!handle_) return;
  if (running()) {
    // Exit code 99 marks a forced end; the bounded wait lets the process wind down before its
    // handle is closed.
    TerminateProcess(handle_, 99);
    WaitForSingleObject(handle_, 5000);
  }
  CloseHandle(handle_);
  handle_ = nullptr;
  id_ = 0;
}

namespace {

struct WindowSearch {
  DWORD process_id;
  // Points at the caller's filter, which is valid only while WindowsOf's enumeration runs.
  const std::function<bool(HWND)>* accept;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // The filter runs only on windows owned by the wanted process, so `accept` need not check the
  // owner.
  if (owner == search->process_id && (*search->accept)(window)) {
    search->found.push_back(window);
  }
  // Returning TRUE keeps EnumWindows going, so every match is collected.
  return TRUE;
}

struct ChildSearch {
  const std::string* text;
  HWND found;
};

BOOL CALLBACK FindChild(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<ChildSearch*>(context);
  if (TextOf(window) != *search->text) return TRUE;
  search->found = window;
  // Returning FALSE stops EnumChildWindows at the first child, at any depth, whose text matches
  // exactly.
  return FALSE;
}

}  // namespace

std::vector<HWND> WindowsOf(DWORD process_id,
                            const std::function<bool(HWND)>& accept) {
  WindowSearch search = {process_id, &accept, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  const int length = GetClassNameA(window, name, sizeof(name));
  return std::string(name, length > 0 ? length : 0);
}

std::string TextOf(HWND window) {
  char text[512] = {};
  // Through a message with a timeout: a window of a stalled process must
  // not hang the test.
  DWORD_PTR length = 0;
  // Passing sizeof(text) lets the window copy at most 511 characters plus the terminator, so
  // longer texts come back cut. A failed or timed-out send gives an empty string.
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text),
                           reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                           2000, &length)) {
    return std::string();
  }
  return std::string(text, length);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  for (;;) {
    // The condition is tested before the deadline, so a zero timeout still tests it once.
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
}

HWND WaitForWindow(DWORD process_id, const char* class_name,
                   const char* caption, DWORD timeout_ms) {
  HWND found = nullptr;
  // WaitUntil's result is ignored: `found` stays null when no window appeared in time.
  WaitUntil(
      [&] {
        const std::vector<HWND> windows = WindowsOf(process_id, [&](HWND w) {
          return IsWindowVisible(w) &&
                 (!class_name || ClassOf(w) == class_name) &&
                 (!caption || TextOf(w) == caption);
        });
        if (windows.empty()) return false;
        found = windows.front();
        return true;
      },
      timeout_ms);
  return found;
}

HWND ChildWithText(HWND parent, const std::string& text) {
  ChildSearch search = {&text, nullptr};
  EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

POINT CentreOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool ClickAt(POINT screen) {
  // Through the system's input queue, as the mouse driver delivers it: the
  // system finds the window under the pointer, hit-tests it and tracks the
  // press, so a button sees a press and release and a frame its close box.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width < 2 || height < 2) return false;
  INPUT move = {};
  move.type = INPUT_MOUSE;
  // Absolute input spans 0..65535 across the primary screen; scaling by width-1 puts the last
  // pixel at 65535. For example, width 1024 and x 512 give MulDiv(512, 65535, 1023) = 32800.
  move.mi.dx = MulDiv(screen.x, 65535, width - 1);
  move.mi.dy = MulDiv(screen.y, 65535, height - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  if (SendInput(1, &move, sizeof(move)) != 1) return false;
  Sleep(50);
  POINT at = {};
  // The pause lets the move take effect. A cursor anywhere but `screen` means the click would land
  // elsewhere, so none is sent.
  if (!GetCursorPos(&at) || at.x != screen.x || at.y != screen.y) return false;
  INPUT press = {};
  press.type = INPUT_MOUSE;
  // Press and release carry no coordinates and act wherever the pointer now is.
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  if (SendInput(1, &press, sizeof(press)) != 1) return false;
  Sleep(30);
  INPUT release = {};
  release.type = INPUT_MOUSE;
  release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  return SendInput(1, &release, sizeof(release)) == 1;
}

std::string ReadWholeFile(const std::string& path) {
  std::string content;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return content;
  char buffer[4096];
  size_t got = 0;
  // Chunks are appended until fread returns 0, so a read error partway through returns what was
  // read so far.
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
    content.append(buffer, got);
  }
  std::fclose(file);
  return content;
}

}  // namespace desktop
