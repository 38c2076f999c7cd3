// The panel's Windows window: lays out Form1, draws its buttons and turns
// window messages into the panel's events.
#ifndef STATS_MODEPAD_FORM1_WINDOW_H_
#define STATS_MODEPAD_FORM1_WINDOW_H_

#include <windows.h>

#include <string>

#include "form1.h"
#include "host_automation.h"

namespace modepad {

class Form1Window : public PanelServices {
 public:
  Form1Window() : form_(this) {}
  Form1Window(const Form1Window&) = delete;
  Form1Window& operator=(const Form1Window&) = delete;

  // Creates the window, runs start-up, shows the window with `show_command`
  // and runs the message loop. Returns the process exit code when the loop
  // ends; the panel's own ends leave through EndProgram instead.
  int Run(HINSTANCE instance, int show_command);

  // PanelServices.
  bool BindHost() override;
  void ReleaseHost() override;
  bool ExecuteMacros(const char* macro) override;
  bool ReadMode(std::string* mode) override;
  bool CreateInstanceSemaphore() override;
  WindowRef FindHostWindow() override;
  void MakeTopmost() override;
  void SetForeground(WindowRef window) override;
  void ShowMessage(const char* text) override;
  void EndProgram() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                                     LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  bool CreateControls();
  void OnCommand(int control_id, int notification);

  Form1 form_;
  HostAutomation hostApp;
  HANDLE instanceSemaphore = nullptr;

  HINSTANCE instance_ = nullptr;
  HWND window_ = nullptr;
  HFONT button_font_ = nullptr;
  HBRUSH button_brush_ = nullptr;
};

}  // namespace modepad

#endif  // STATS_MODEPAD_FORM1_WINDOW_H_
