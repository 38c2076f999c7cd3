// The panel's own decisions, in-process: host class match, PSK63 macros,
// twips, the host window search, and the order and one-at-a-time running of
// start-up, buttons, tick and close.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "button_face.h"
#include "form1.h"
#include "module1.h"
#include "panel_rules.h"

namespace {

using modepad::Form1;
using modepad::PanelServices;
using modepad::WindowRef;

TEST(HostWindowClassTest, MatchesOnlyTheFirstEighteenCharactersExactly) {
  struct Row {
    const char* class_name;
    bool matches;
  };
  const Row rows[] = {
      // MixW's frame: the prefix followed by more characters.
      {"Afx:400000:b:10011:6:1a0b3", true},
      // The prefix alone.
      {"Afx:400000:b:10011", true},
      // The same 18 characters with a lower-case first letter.
      {"afx:400000:b:10011:6:1a0b3", false},
      // Only the first 17 characters of the prefix.
      {"Afx:400000:b:1001", false},
      // The 18th character differs.
      {"Afx:400000:b:10012:6:1a0b3", false},
      // Another MFC frame style.
      {"Afx:400000:8:10011:6:1a0b3", false},
      // An empty class name.
      {"", false},
      // The prefix later in the name.
      {"xAfx:400000:b:10011", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.class_name);
    EXPECT_EQ(modepad::IsHostWindowClass(row.class_name), row.matches);
  }
}

TEST(Psk63MacrosTest, SendsTheModeOnlyWhenTheHostIsNotInBpsk31) {
  struct Row {
    const char* host_mode;
    std::vector<std::string> macros;
  };
  const Row rows[] = {
      // Already in PSK: only the baud rate.
      {"BPSK31", {"<BAUDRATE:63>"}},
      // CW: mode first, then the baud rate.
      {"CW", {"<MODE:BPSK31>", "<BAUDRATE:63>"}},
      // The comparison is case-sensitive.
      {"bpsk31", {"<MODE:BPSK31>", "<BAUDRATE:63>"}},
      // No trimming either.
      {"BPSK31 ", {"<MODE:BPSK31>", "<BAUDRATE:63>"}},
      // The host's 63-baud name is not the mode name compared.
      {"BPSK63", {"<MODE:BPSK31>", "<BAUDRATE:63>"}},
      // A mode that could not be read.
      {"", {"<MODE:BPSK31>", "<BAUDRATE:63>"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("host mode \"") + row.host_mode + "\"");
    std::vector<std::string> sent;
    for (const char* macro : modepad::Psk63Macros(row.host_mode)) {
      sent.push_back(macro);
    }
    EXPECT_EQ(sent, row.macros);
  }
}

TEST(TwipsToPixelsTest, RoundsToTheNearestPixelAtTheScreenDpi) {
  struct Row {
    int twips;
    int dpi;
    int pixels;
  };
  const Row rows[] = {
      {2730, 96, 182},  // client width at 96 DPI: 15 twips a pixel
      {600, 96, 40},    // client height
      {732, 96, 49},    // button width, 48.8 pixels
      {372, 96, 25},    // button height, 24.8 pixels
      {120, 96, 8},     // first button's left
      {2730, 120, 228},  // 227.5 pixels at 120 DPI rounds up
      {600, 144, 60},   // 144 DPI: 10 twips a pixel
      {0, 96, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.twips) + " twips at " +
                 std::to_string(row.dpi) + " DPI");
    EXPECT_EQ(modepad::TwipsToPixels(row.twips, row.dpi), row.pixels);
  }
}

TEST(ButtonFaceTest, FontIsVerdanaSevenAndAHalfPointBoldCyrillic) {
  struct Row {
    int dpi;
    LONG height;
  };
  // 7.5 pt is 10 pixels at 96 DPI and 12.5, rounded, at 120.
  const Row rows[] = {{96, -10}, {120, -13}, {144, -15}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.dpi) + " DPI");
    HFONT font = modepad::CreateButtonFont(row.dpi);
    ASSERT_NE(font, nullptr);
    LOGFONTA described = {};
    ASSERT_NE(GetObjectA(font, sizeof(described), &described), 0);
    EXPECT_STREQ(described.lfFaceName, "Verdana");
    EXPECT_EQ(described.lfHeight, row.height);
    EXPECT_EQ(described.lfWeight, 700);
    EXPECT_EQ(described.lfCharSet, 204);
    EXPECT_EQ(described.lfItalic, 0);
    EXPECT_EQ(described.lfUnderline, 0);
    EXPECT_EQ(described.lfStrikeOut, 0);
    DeleteObject(font);
  }
}

TEST(ButtonFaceTest, FaceIsFilledWithTheButtonColourAndCarriesTheCaption) {
  HWND button = CreateWindowExA(0, "BUTTON", "PSK63", BS_OWNERDRAW, 0, 0, 49,
                                25, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 49, 25);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
  HFONT font = modepad::CreateButtonFont(96);
  HBRUSH brush = CreateSolidBrush(RGB(224, 224, 224));

  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = button;
  item.hDC = memory;
  item.rcItem = RECT{0, 0, 49, 25};
  modepad::DrawButtonFace(item, font, brush);

  EXPECT_EQ(GetPixel(memory, 4, 4), RGB(224, 224, 224));
  EXPECT_EQ(GetPixel(memory, 44, 20), RGB(224, 224, 224));
  int caption_pixels = 0;
  for (int y = 4; y < 21; ++y) {
    for (int x = 4; x < 45; ++x) {
      if (GetPixel(memory, x, y) != RGB(224, 224, 224)) ++caption_pixels;
    }
  }
  EXPECT_GT(caption_pixels, 20) << "no caption drawn on the face";

  SelectObject(memory, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteObject(font);
  DeleteObject(brush);
  DestroyWindow(button);
}

// Hidden top-level windows of made-up classes, destroyed with the fixture.
class HostWindowSearchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
    for (const std::string& name : classes_) {
      UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
    }
  }

  HWND MakeWindow(const std::string& class_name) {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = class_name.c_str();
    if (RegisterClassA(&window_class)) classes_.push_back(class_name);
    HWND window = CreateWindowExA(0, class_name.c_str(), "search test",
                                  WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window) windows_.push_back(window);
    return window;
  }

  std::vector<HWND> windows_;
  std::vector<std::string> classes_;
};

// Whether `window`'s class begins with the host's 18 characters, judged
// here on its own so that a stand-in host left on the desktop by another
// test does not confuse the search tests.
bool HasHostClass(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof(name));
  return std::strncmp(name, "Afx:400000:b:10011", 18) == 0;
}

TEST_F(HostWindowSearchTest, NearMissesAreSkipped) {
  HWND short_name = MakeWindow("Afx:400000:b:1001");
  HWND lower_case = MakeWindow("afx:400000:b:10011:6:test");
  ASSERT_TRUE(short_name && lower_case);
  Module1::foundWindow = nullptr;
  HWND found = Module1::FindHostWindow();
  EXPECT_NE(found, short_name);
  EXPECT_NE(found, lower_case);
  if (found) {
    EXPECT_TRUE(HasHostClass(found));
  }
}

TEST_F(HostWindowSearchTest, FirstMatchInTheDesktopsOrderWins) {
  ASSERT_TRUE(MakeWindow("afx:400000:b:10011:6:lower"));
  ASSERT_TRUE(MakeWindow("Afx:400000:b:10011:6:one"));
  ASSERT_TRUE(MakeWindow("Afx:400000:b:10011:6:two"));
  // The desktop's own order of top-level windows, walked without
  // EnumWindows, decides which match comes first.
  HWND expected = nullptr;
  for (HWND window = GetTopWindow(nullptr); window && !expected;
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (HasHostClass(window)) expected = window;
  }
  ASSERT_NE(expected, nullptr);
  Module1::foundWindow = nullptr;
  EXPECT_EQ(Module1::FindHostWindow(), expected);
}

// Records every service call as one line and answers as scripted. Hooks let
// a test deliver events in the middle of a call, as a window message
// arriving during an automation call would.
class RecordingServices : public PanelServices {
 public:
  std::vector<std::string> calls;
  bool host_present = true;
  bool name_free = true;
  bool macros_work = true;
  bool mode_readable = true;
  std::string host_mode = "CW";
  WindowRef host_window = 0x77;
  std::function<void()> during_bind;
  std::function<void()> during_read_mode;
  std::function<void()> during_message;

  bool BindHost() override {
    calls.push_back("BindHost");
    if (during_bind) during_bind();
    return host_present;
  }
  void ReleaseHost() override { calls.push_back("ReleaseHost"); }
  bool ExecuteMacros(const char* macro) override {
    calls.push_back(std::string("ExecuteMacros ") + macro);
    return macros_work;
  }
  bool ReadMode(std::string* mode) override {
    calls.push_back("ReadMode");
    if (during_read_mode) during_read_mode();
    if (!mode_readable) return false;
    *mode = host_mode;
    return true;
  }
  bool CreateInstanceSemaphore() override {
    calls.push_back("CreateInstanceSemaphore");
    return name_free;
  }
  WindowRef FindHostWindow() override {
    calls.push_back("FindHostWindow");
    return host_window;
  }
  void MakeTopmost() override { calls.push_back("MakeTopmost"); }
  void SetForeground(WindowRef window) override {
    calls.push_back("SetForeground " + std::to_string(window));
  }
  void ShowMessage(const char* text) override {
    calls.push_back(std::string("ShowMessage ") + text);
    if (during_message) during_message();
  }
  void EndProgram() override { calls.push_back("EndProgram"); }
};

using Calls = std::vector<std::string>;

TEST(Form1StartUpTest, RunsItsStepsInOrder) {
  struct Row {
    const char* name;
    bool host_present;
    bool name_free;
    bool macros_work;
    WindowRef host_window;
    Calls calls;
    bool ended;
  };
  const Row rows[] = {
      {"host absent: the message, then the end, and no semaphore", false,
       true, true, 0x77,
       {"BindHost", "ShowMessage MixW2 is not loaded", "EndProgram"}, true},
      {"another copy runs: silent end before any macro", true, false, true,
       0x77, {"BindHost", "CreateInstanceSemaphore", "EndProgram"}, true},
      {"normal start: PSK at 63 baud, then the host gets the keyboard", true,
       true, true, 0x77,
       {"BindHost", "CreateInstanceSemaphore", "FindHostWindow",
        "MakeTopmost", "ExecuteMacros <MODE:BPSK31>",
        "ExecuteMacros <BAUDRATE:63>", "SetForeground 119"},
       false},
      {"failing macros do not stop start-up", true, true, false, 0x77,
       {"BindHost", "CreateInstanceSemaphore", "FindHostWindow",
        "MakeTopmost", "ExecuteMacros <MODE:BPSK31>",
        "ExecuteMacros <BAUDRATE:63>", "SetForeground 119"},
       false},
      {"no host window: the macros still go", true, true, true, 0,
       {"BindHost", "CreateInstanceSemaphore", "FindHostWindow",
        "MakeTopmost", "ExecuteMacros <MODE:BPSK31>",
        "ExecuteMacros <BAUDRATE:63>", "SetForeground 0"},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingServices services;
    services.host_present = row.host_present;
    services.name_free = row.name_free;
    services.macros_work = row.macros_work;
    services.host_window = row.host_window;
    Form1 form(&services);
    form.Load();
    EXPECT_EQ(services.calls, row.calls);
    EXPECT_EQ(form.ended(), row.ended);
    EXPECT_EQ(form.HostBound(), row.host_present);
  }
}

TEST(Form1ButtonsTest, EachButtonSendsItsMacrosThenHandsBackTheKeyboard) {
  enum Button { kCw, kPsk63, kSsb };
  struct Row {
    const char* name;
    Button button;
    const char* host_mode;
    bool mode_readable;
    Calls calls;
  };
  const Row rows[] = {
      {"CW in PSK", kCw, "BPSK31", true,
       {"ExecuteMacros <MODE:CW>", "SetForeground 119"}},
      {"SSB in CW", kSsb, "CW", true,
       {"ExecuteMacros <MODE:SSB>", "SetForeground 119"}},
      {"PSK63 in BPSK31: the baud rate only", kPsk63, "BPSK31", true,
       {"ReadMode", "ExecuteMacros <BAUDRATE:63>", "SetForeground 119"}},
      {"PSK63 in CW: mode, then baud rate", kPsk63, "CW", true,
       {"ReadMode", "ExecuteMacros <MODE:BPSK31>",
        "ExecuteMacros <BAUDRATE:63>", "SetForeground 119"}},
      {"PSK63 with the mode unreadable", kPsk63, "BPSK31", false,
       {"ReadMode", "ExecuteMacros <MODE:BPSK31>",
        "ExecuteMacros <BAUDRATE:63>", "SetForeground 119"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingServices services;
    Form1 form(&services);
    form.Load();
    services.calls.clear();
    services.host_mode = row.host_mode;
    services.mode_readable = row.mode_readable;
    if (row.button == kCw) form.ClickCommand1();
    if (row.button == kPsk63) form.ClickCommand2();
    if (row.button == kSsb) form.ClickCommand3();
    EXPECT_EQ(services.calls, row.calls);
    EXPECT_FALSE(form.ended());
  }
}

TEST(Form1ButtonsTest, DoNothingUntilTheHostIsBound) {
  RecordingServices services;
  Form1 form(&services);
  form.ClickCommand1();
  form.ClickCommand2();
  form.ClickCommand3();
  EXPECT_EQ(services.calls, Calls{});
}

TEST(Form1TickTest, BindsAnewAndEndsOnlyWhenTheHostIsGone) {
  RecordingServices services;
  Form1 form(&services);
  form.Load();
  services.calls.clear();
  form.Tick();
  EXPECT_EQ(services.calls, Calls{"BindHost"});
  EXPECT_FALSE(form.ended());

  services.host_present = false;
  form.Tick();
  EXPECT_EQ(services.calls, (Calls{"BindHost", "BindHost", "EndProgram"}));
  EXPECT_TRUE(form.ended());
  EXPECT_FALSE(form.HostBound());
  // Nothing runs after the end, whatever arrives.
  form.ClickCommand1();
  form.Tick();
  EXPECT_EQ(services.calls.size(), 3u);
}

TEST(Form1CloseTest, ReleasesTheHostThenEnds) {
  RecordingServices services;
  Form1 form(&services);
  form.Load();
  services.calls.clear();
  form.Unload();
  EXPECT_EQ(services.calls, (Calls{"ReleaseHost", "EndProgram"}));
  EXPECT_TRUE(form.ended());
}

TEST(Form1ReentryTest, EventsDuringAHostCallWaitForItsEnd) {
  RecordingServices services;
  Form1 form(&services);
  form.Load();
  services.calls.clear();
  // While PSK63 waits for the host's mode, the operator clicks CW, a tick
  // comes due and the window is closed.
  services.during_read_mode = [&] {
    services.during_read_mode = nullptr;
    form.ClickCommand1();
    form.Tick();
    form.Unload();
  };
  form.ClickCommand2();
  EXPECT_EQ(services.calls,
            (Calls{"ReadMode", "ExecuteMacros <MODE:BPSK31>",
                   "ExecuteMacros <BAUDRATE:63>", "SetForeground 119",
                   "ExecuteMacros <MODE:CW>", "SetForeground 119",
                   "ReleaseHost", "EndProgram"}));
}

TEST(Form1ReentryTest, ATickDuringTheStartUpMessageDoesNotCloseIt) {
  RecordingServices services;
  services.host_present = false;
  Form1 form(&services);
  services.during_message = [&] { form.Tick(); };
  form.Load();
  EXPECT_EQ(services.calls,
            (Calls{"BindHost", "ShowMessage MixW2 is not loaded",
                   "EndProgram"}));
}

TEST(Form1ReentryTest, AClickWaitingBehindAFailedTickNeverRuns) {
  RecordingServices services;
  Form1 form(&services);
  form.Load();
  services.calls.clear();
  // The host has gone; an SSB click arrives while the tick is binding.
  services.host_present = false;
  services.during_bind = [&] {
    services.during_bind = nullptr;
    form.ClickCommand3();
  };
  form.Tick();
  EXPECT_EQ(services.calls, (Calls{"BindHost", "EndProgram"}));
}

}  // namespace
