// Modepad.exe: the always-on-top panel that switches MixW between the
// contest's modes. The window is the whole program.
#include <windows.h>
#include <objbase.h>

#include "form1_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
  // One apartment thread: every event and every host call runs on it.
  if (FAILED(CoInitialize(nullptr))) return 1;
  static modepad::Form1Window panel;
  return panel.Run(instance, show_command);
}
