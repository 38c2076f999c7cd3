// Drives Windows programs from a test under Wine and Xvfb: starts and ends
// processes, finds their windows and clicks them with the mouse, as an
// operator would.
#ifndef STATS_TESTS_WINE_MODEPAD_DESKTOP_DRIVER_H_
#define STATS_TESTS_WINE_MODEPAD_DESKTOP_DRIVER_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace desktop {

// "/a/b" as Wine's drive Z: sees it; other paths come back unchanged.
std::string WindowsPath(const std::string& unix_path);

// A started program; ended by force when it is still running at
// destruction, so a failing test leaves nothing behind.
class Process {
 public:
  Process() = default;
  Process(HANDLE handle, DWORD id) : handle_(handle), id_(id) {}
  Process(Process&& other) noexcept { *this = std::move(other); }
  Process& operator=(Process&& other) noexcept;
  ~Process() { Kill(); }

  // Starts `exe` (a Windows path) with `arguments`, shown normally, as the
  // plug-in's WinExec does. An empty Process when the start failed.
  static Process Start(const std::string& exe, const std::string& arguments);

  bool running() const;
  DWORD id() const { return id_; }
  HANDLE handle() const { return handle_; }
  // True when the process ended within `timeout_ms`.
  bool WaitForExit(DWORD timeout_ms) const;
  DWORD ExitCode() const;
  // Ends the process at once, as a crash would.
  void Kill();

 private:
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// The top-level windows of process `process_id` for which `accept` holds.
std::vector<HWND> WindowsOf(DWORD process_id,
                            const std::function<bool(HWND)>& accept);
std::string ClassOf(HWND window);
std::string TextOf(HWND window);
// Polls `condition` every 20 ms until it holds or `timeout_ms` passes.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms);
// The first visible top-level window of `process_id` with class
// `class_name` (any when null) and caption `caption` (any when null).
HWND WaitForWindow(DWORD process_id, const char* class_name,
                   const char* caption, DWORD timeout_ms);
// The child of `parent` whose text is `text`, or null.
HWND ChildWithText(HWND parent, const std::string& text);
POINT CentreOf(HWND window);

// Moves the pointer to `screen` and presses and releases the left button
// there, through the system's mouse input. Returns false when the input
// was refused or the pointer did not get there.
bool ClickAt(POINT screen);

// The whole content of a file, empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace desktop

#endif  // STATS_TESTS_WINE_MODEPAD_DESKTOP_DRIVER_H_
