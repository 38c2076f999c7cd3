// Finds the host's main window by the class name that MixW's frame registers.
#include "module1.h"

#include <string_view>

#include "panel_rules.h"

namespace Module1 {

HWND foundWindow = nullptr;

HWND FindHostWindow() {
  EnumWindows(HostWindowEnumProc, 0);
  return foundWindow;
}

BOOL CALLBACK HostWindowEnumProc(HWND window, LPARAM /*extra*/) {
  char class_name[modepad::kClassNameBufferSize] = {};
  const int length = GetClassNameA(window, class_name, sizeof(class_name));
  if (length <= 0) return TRUE;
  if (!modepad::IsHostWindowClass(std::string_view(class_name, length))) {
    return TRUE;
  }
  foundWindow = window;
  return FALSE;
}

}  // namespace Module1
