// The panel's Windows window and the desktop services behind Form1.
#include "form1_window.h"

#include "button_face.h"
#include "module1.h"
#include "panel_rules.h"

namespace modepad {
namespace {

constexpr char kWindowClass[] = "ModepadForm1";
// WM_TIMER ignores any timer id other than this one, so only this timer drives the form's tick.
constexpr UINT_PTR kTimer1Id = 1;
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// The same style pair goes to AdjustWindowRectEx and CreateWindowExA, so the frame is sized for
// exactly the window that gets created.
constexpr DWORD kWindowExStyle = 0;

struct ScreenDpi {
  int x;
  int y;
};

// Falls back to 96 dots per inch when the screen's device context cannot be had or reports a value
// of zero or less, because TwipsToPixels needs a positive resolution.
ScreenDpi ReadScreenDpi() {
  HDC screen = GetDC(nullptr);
  ScreenDpi dpi = {96, 96};
  if (screen) {
    dpi.x = GetDeviceCaps(screen, LOGPIXELSX);
    dpi.y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if (dpi.x <= 0) dpi.x = 96;
  if (dpi.y <= 0) dpi.y = 96;
  return dpi;
}

}  // namespace

int Form1Window::Run(HINSTANCE instance, int show_command) {
  instance_ = instance;
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  window_class.hbrBackground = CreateSolidBrush(kBackgroundColour);
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassExA(&window_class)) return 1;

  const ScreenDpi dpi = ReadScreenDpi();
  // At 96 dpi the client area is (2730*96+720)/1440 = 182 by (600*96+720)/1440 = 40 pixels.
  // AdjustWindowRectEx then grows the rectangle by the caption and border, so the inside is
  // exactly that size.
  RECT frame = {0, 0, TwipsToPixels(kClientWidthTwips, dpi.x),
                TwipsToPixels(kClientHeightTwips, dpi.y)};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  // Passing `this` as the creation parameter lets WindowProc attach the object during creation. If
  // CreateControls fails, WM_CREATE returns -1 and this call returns null.
  window_ = CreateWindowExA(kWindowExStyle, kWindowClass, kPanelCaption,
                            kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top,
                            nullptr, nullptr, instance, this);
  if (!window_) return 1;

  form_.Load();
  // When start-up has already destroyed the window, the window is not shown and the loop is
  // skipped, and Run returns 0.
  if (!IsWindow(window_)) return 0;
  ShowWindow(window_, show_command);
  UpdateWindow(window_);

  MSG message = {};
  // GetMessageA returns 0 for WM_QUIT and -1 on error, so the comparison with zero ends the loop
  // in both cases.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab and the space bar move between and press the buttons.
    if (IsDialogMessageA(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

// Runs inside WM_CREATE, where window_ is already set by WindowProc. Any failure returns false and
// aborts the window's creation.
bool Form1Window::CreateControls() {
  const ScreenDpi dpi = ReadScreenDpi();
  button_font_ = CreateButtonFont(dpi.y);
  button_brush_ = CreateSolidBrush(kButtonColour);
  // The buttons are owner-drawn, so each one is painted in the parent's WM_DRAWITEM with the font
  // and brush made above.
  for (const ButtonLayout& button : kButtons) {
    HWND control = CreateWindowExA(
        0, "BUTTON", button.caption,
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
        TwipsToPixels(button.left_twips, dpi.x),
        TwipsToPixels(button.top_twips, dpi.y),
        TwipsToPixels(button.width_twips, dpi.x),
        TwipsToPixels(button.height_twips, dpi.y), window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.control_id)),
        instance_, nullptr);
    if (!control) return false;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(button_font_),
                 FALSE);
  }
  // The timer starts last, after every button exists. Every kTimerPeriodMs (500 ms) it brings a
  // WM_TIMER that calls form_.Tick.
  return SetTimer(window_, kTimer1Id, kTimerPeriodMs, nullptr) != 0;
}

void Form1Window::OnCommand(int control_id, int notification) {
  // A quick second click on an owner-drawn button arrives as a double-click
  // notification; the operator meant two clicks.
  if (notification != BN_CLICKED && notification != BN_DOUBLECLICKED) return;
  // Ids outside the three buttons are ignored.
  switch (control_id) {
    case kCommand1Id:
      form_.ClickCommand1();
      break;
    case kCommand2Id:
      form_.ClickCommand2();
      break;
    case kCommand3Id:
      form_.ClickCommand3();
      break;
  }
}

LRESULT CALLBACK Form1Window::WindowProc(HWND window, UINT message,
                                         WPARAM wparam, LPARAM lparam) {
  Form1Window* self = nullptr;
  // WM_NCCREATE is the first message that carries the CREATESTRUCT. Messages before it find no
  // pointer and go to DefWindowProcA.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    self = static_cast<Form1Window*>(create->lpCreateParams);
    // Set here, before CreateWindowExA returns, because CreateControls uses window_ as the parent
    // during WM_CREATE.
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Form1Window*>(
        GetWindowLongPtrA(window, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcA(window, message, wparam, lparam);
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT Form1Window::HandleMessage(UINT message, WPARAM wparam,
                                   LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return CreateControls() ? 0 : -1;
    case WM_DRAWITEM:
      DrawButtonFace(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam),
                     button_font_, button_brush_);
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_TIMER:
      if (wparam == kTimer1Id) form_.Tick();
      return 0;
    // Returning 0 without passing the message on stops DefWindowProcA from destroying the window.
    // The end comes only through form_.Unload.
    case WM_CLOSE:
      // Close ends the process; while another operation waits for the host
      // it runs right after that one.
      form_.Unload();
      return 0;
    case WM_DESTROY:
      // Posts WM_QUIT with 0, which ends Run's loop, and Run returns that 0.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

bool Form1Window::BindHost() { return hostApp.Bind(); }

void Form1Window::ReleaseHost() { hostApp.Release(); }

bool Form1Window::ExecuteMacros(const char* macro) {
  return SUCCEEDED(hostApp.ExecuteMacros(macro));
}

bool Form1Window::ReadMode(std::string* mode) {
  return SUCCEEDED(hostApp.ReadMode(mode));
}

bool Form1Window::CreateInstanceSemaphore() {
  // Clearing the error first means ERROR_ALREADY_EXISTS, which CreateSemaphoreA sets when the name
  // is already taken, is the only thing that can make the check below fail on a non-null handle.
  SetLastError(0);
  instanceSemaphore = CreateSemaphoreA(nullptr, 0, 1, kSemaphoreName);
  const DWORD error = GetLastError();
  // Never closed: the name stays taken exactly as long as this process runs.
  return instanceSemaphore != nullptr && error == 0;
}

WindowRef Form1Window::FindHostWindow() {
  // When no window matches, this returns whatever Module1 found on an earlier walk.
  return reinterpret_cast<WindowRef>(Module1::FindHostWindow());
}

void Form1Window::MakeTopmost() {
  // Guards calls made before the window exists or after it has gone. SWP_NOMOVE and SWP_NOSIZE
  // keep its position and size.
  if (!IsWindow(window_)) return;
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Form1Window::SetForeground(WindowRef window) {
  SetForegroundWindow(reinterpret_cast<HWND>(window));
}

void Form1Window::ShowMessage(const char* text) {
  MessageBoxA(nullptr, text, kProgramTitle, MB_OK);
}

void Form1Window::EndProgram() {
  // At once, as the panel's ends require: no library shutdown, no static
  // destructors and no further message, which also spares a last call
  // into a host that may be gone.
  TerminateProcess(GetCurrentProcess(), 0);
}

}  // namespace modepad
