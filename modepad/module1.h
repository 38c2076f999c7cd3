// The search for the host's main window among the desktop's top-level windows.
#ifndef STATS_MODEPAD_MODULE1_H_
#define STATS_MODEPAD_MODULE1_H_

#include <windows.h>

namespace Module1 {

// The window that the last walk matched; null at program start and kept
// until a later walk matches another.
extern HWND foundWindow;

// Walks the top-level windows and returns the first, in the system's
// enumeration order, whose class name begins with the host's prefix, or
// the earlier `foundWindow` (null at start) when none does.
HWND FindHostWindow();

// EnumWindows callback: stores a matching `window` in `foundWindow` and
// returns FALSE to stop the walk; TRUE to go on. `extra` is not used.
BOOL CALLBACK HostWindowEnumProc(HWND window, LPARAM extra);

}  // namespace Module1

#endif  // STATS_MODEPAD_MODULE1_H_
