// Wine tests of the header dialog in the real Stats.dll, on the Xvfb display.
// What it shows, how the keyboard moves through it, how it closes, and the
// settings file and Cabrillo log that follow.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "cabrillo/header_dialog_resource.h"
#include "tests/wine/support/stats_dll.h"

namespace stats_test {
namespace {

constexpr char kCaption[] = "Tarvok Melindrastu";
constexpr char kIni[] = "Plugins\\ZORMI.ini";

struct ResetCall {
  StatsDll* dll;
  const char* my_call;
  int result;
};

DWORD WINAPI RunResetStats(void* argument) {
  auto* call = static_cast<ResetCall*>(argument);
  call->result = call->dll->ResetStats(call->my_call, 1);
  return 0;
}

// ResetStats0 with the Cabrillo export requested, on a thread of its own as
// on the host's thread; the test drives its dialog from the main thread with
// real keyboard and mouse input.
class OpenDialog {
 public:
  OpenDialog(StatsDll* dll, const char* my_call) : call_{dll, my_call, -1} {
    thread_ = CreateThread(nullptr, 0, RunResetStats, &call_, 0, &thread_id_);
    WaitUntil([this] {
      window_ = FindWindowA("#32770", kCaption);
      return window_ != nullptr && IsWindowVisible(window_);
    });
    if (window_ != nullptr) SetForegroundWindow(window_);
  }

  ~OpenDialog() {
    if (IsWindow(window_)) PostMessageA(window_, WM_COMMAND, IDCANCEL, 0);
    WaitForSingleObject(thread_, kPatienceMs);
    CloseHandle(thread_);
  }

  bool shown() const { return window_ != nullptr && IsWindowVisible(window_); }
  HWND window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }

  std::string Text(int id) const {
    char text[4096] = "";
    GetDlgItemTextA(window_, id, text, sizeof text);
    return text;
  }

  // The control that holds the keyboard focus (a drop-down box for the edit
  // part inside it), 0 for none.
  int FocusedId() const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_id_, &info)) return 0;
    HWND focus = info.hwndFocus;
    while (focus != nullptr && GetParent(focus) != window_) {
      focus = GetParent(focus);
    }
    return focus != nullptr ? GetDlgCtrlID(focus) : 0;
  }

  void Focus(int id) {
    SendMessageA(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)),
                 TRUE);
  }

  void PressKey(WORD key, bool shift = false) {
    INPUT inputs[4] = {};
    int count = 0;
    if (shift) inputs[count++] = Key(VK_SHIFT, 0);
    inputs[count++] = Key(key, 0);
    inputs[count++] = Key(key, KEYEVENTF_KEYUP);
    if (shift) inputs[count++] = Key(VK_SHIFT, KEYEVENTF_KEYUP);
    SendInput(count, inputs, sizeof(INPUT));
  }

  // Types `text` key by key; waits until the focused control shows
  // `expected` in control `id`.
  bool Type(const std::string& text, int id, const std::string& expected) {
    TypeKeys(text);
    return WaitUntil([&] { return Text(id) == expected; });
  }

  // Types `text` key by key into the focused control, without waiting.
  void TypeKeys(const std::string& text) {
    for (char c : text) {
      INPUT inputs[2] = {Key(0, KEYEVENTF_UNICODE),
                         Key(0, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
      inputs[0].ki.wScan = inputs[1].ki.wScan = static_cast<unsigned char>(c);
      SendInput(2, inputs, sizeof(INPUT));
    }
  }

  // Presses Tab (or Shift+Tab) and returns the control that takes the focus.
  int Tab(bool shift = false) {
    const int before = FocusedId();
    PressKey(VK_TAB, shift);
    WaitUntil([&] { return FocusedId() != before; });
    return FocusedId();
  }

  // A real click on the close box of the title bar.
  bool ClickCloseBox() {
    RECT frame;
    GetWindowRect(window_, &frame);
    for (LONG y = frame.top; y < frame.top + 40; ++y) {
      for (LONG x = frame.right - 1; x > frame.right - 60; --x) {
        const LRESULT hit =
            SendMessageA(window_, WM_NCHITTEST, 0, MAKELPARAM(x, y));
        if (hit != HTCLOSE) continue;
        SetCursorPos(x, y);
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, inputs, sizeof(INPUT));
        return true;
      }
    }
    return false;
  }

  // Waits for ResetStats0 to return; its result, or -1 when it did not.
  int Result() {
    if (WaitForSingleObject(thread_, kPatienceMs) != WAIT_OBJECT_0) return -1;
    return call_.result;
  }

 private:
  static INPUT Key(WORD key, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    return input;
  }

  ResetCall call_;
  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
  HWND window_ = nullptr;
};

// The controls of template 101 in template order, which is also the tab
// order, with the styles beyond WS_CHILD | WS_VISIBLE.
constexpr LONG kEdit = ES_AUTOHSCROLL | WS_BORDER;
constexpr LONG kMultiLine =
    ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL;
constexpr LONG kBox = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr WORD kButton = 0x80, kEditClass = 0x81, kStatic = 0x82,
               kComboBox = 0x85;
const struct ControlRow {
  int id;
  WORD kind;  // the predefined class's atom
  const char* label;
  short x, y, width, height;
  LONG styles;
} kControls[] = {
    {IDC_SOAPBOX, kEditClass, "", 55, 180, 191, 31, kMultiLine | WS_TABSTOP},
    {IDC_ADDRESS, kEditClass, "", 55, 120, 191, 26, kMultiLine},
    {IDCANCEL, kButton, "CANCEL", 145, 235, 46, 21, BS_PUSHBUTTON},
    {IDOK, kButton, "OK", 80, 235, 51, 21, BS_PUSHBUTTON},
    {IDC_EMAIL, kEditClass, "", 55, 215, 191, 12, kEdit},
    {IDC_CLUB, kEditClass, "", 55, 165, 191, 12, kEdit},
    {IDC_OPERATORS, kEditClass, "", 55, 149, 191, 12, kEdit},
    {IDC_NAME, kEditClass, "", 55, 101, 191, 12, kEdit},
    {IDC_CLAIMED, kEditClass, "", 184, 23, 61, 12, kEdit},
    {IDC_CONTEST, kEditClass, "", 55, 9, 190, 12, kEdit},
    {IDC_CALLSIGN, kEditClass, "", 55, 23, 88, 12, kEdit},
    {-1, kStatic, "E-MAIL", 10, 217, 36, 16, SS_LEFT},
    {-1, kStatic, "SOAPBOX", 10, 192, 35, 16, SS_LEFT},
    {-1, kStatic, "CLUB", 10, 168, 33, 16, SS_LEFT},
    {-1, kStatic, "OPERATORS", 9, 150, 45, 11, SS_LEFT},
    {-1, kStatic, "ADDRESS", 10, 127, 41, 16, SS_LEFT},
    {-1, kStatic, "NAME", 10, 104, 37, 11, SS_LEFT},
    {-1, kStatic, "CLAIMED", 149, 25, 31, 11, SS_LEFT},
    {-1, kStatic, "CATEGORY-OPERATOR", 9, 41, 82, 11, SS_LEFT},
    {-1, kStatic, "CONTEST", 10, 10, 36, 11, SS_LEFT},
    {-1, kStatic, "CALLSIGN", 9, 25, 39, 11, SS_LEFT},
    {IDC_CATEGORY_OPERATOR, kComboBox, "", 95, 38, 63, 47, kBox},
    {IDC_LOCATION_LABEL, kStatic, "LOCATION", 164, 42, 39, 13,
     SS_LEFT | WS_GROUP},
    {IDC_LOCATION, kEditClass, "", 205, 39, 39, 12, kEdit | WS_TABSTOP},
    {IDC_CATEGORY_BAND_LABEL, kStatic, "CATEGORY-BAND", 9, 55, 72, 8,
     SS_LEFT | WS_GROUP},
    {IDC_CATEGORY_BAND, kComboBox, "", 95, 53, 63, 13, kBox | CBS_SORT},
    {IDC_CATEGORY_POWER_LABEL, kStatic, "CATEGORY-POWER", 9, 70, 82, 13,
     SS_LEFT | WS_GROUP},
    {IDC_CATEGORY_POWER, kComboBox, "", 95, 67, 63, 12, kBox | CBS_SORT},
    {IDC_CATEGORY_OVERLAY_LABEL, kStatic, "CATEGORY-OVERLAY", 10, 84, 79, 10,
     SS_LEFT | WS_GROUP},
    {IDC_CATEGORY_OVERLAY, kEditClass, "", 95, 83, 63, 14, kEdit | WS_TABSTOP},
};

// Reads a dialog template resource: the fixed header, then words that are
// texts or 0xFFFF and an ordinal.
class TemplateReader {
 public:
  TemplateReader(const void* data, size_t size)
      : data_(static_cast<const BYTE*>(data)), size_(size) {}
  bool ok() const { return ok_; }
  template <typename T>
  T Read() {
    T value{};
    if (offset_ + sizeof(T) > size_) {
      ok_ = false;
      return value;
    }
    memcpy(&value, data_ + offset_, sizeof(T));
    offset_ += sizeof(T);
    return value;
  }
  // A text (ASCII here) or, after 0xFFFF, an ordinal written as "#n".
  std::string TextOrOrdinal() {
    WORD first = Read<WORD>();
    if (first == 0xFFFF) return "#" + std::to_string(Read<WORD>());
    std::string text;
    for (WORD c = first; ok_ && c != 0; c = Read<WORD>()) {
      text += static_cast<char>(c);
    }
    return text;
  }
  void AlignToDword() { offset_ = (offset_ + 3) & ~size_t{3}; }

 private:
  const BYTE* data_;
  size_t size_;
  size_t offset_ = 0;
  bool ok_ = true;
};

TEST(HeaderDialogWineTest, TemplateHoldsTheLayout) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  HRSRC found = FindResourceExA(dll.module(), MAKEINTRESOURCEA(5),
                                MAKEINTRESOURCEA(IDD_CABRILLO_HEADER),
                                MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
  ASSERT_NE(found, nullptr);
  TemplateReader dialog(LockResource(LoadResource(dll.module(), found)),
                        SizeofResource(dll.module(), found));
  EXPECT_EQ(dialog.Read<DWORD>(),
            static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU |
                               WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                               DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(dialog.Read<DWORD>(), 0u);  // extended styles
  const WORD count = dialog.Read<WORD>();
  EXPECT_EQ(dialog.Read<short>(), 3);
  EXPECT_EQ(dialog.Read<short>(), 1);
  EXPECT_EQ(dialog.Read<short>(), 255);
  EXPECT_EQ(dialog.Read<short>(), 270);
  EXPECT_EQ(dialog.TextOrOrdinal(), "");  // no menu
  EXPECT_EQ(dialog.TextOrOrdinal(), "");  // the standard dialog class
  EXPECT_EQ(dialog.TextOrOrdinal(), kCaption);
  EXPECT_EQ(dialog.Read<WORD>(), 8);
  EXPECT_EQ(dialog.TextOrOrdinal(), "MS Sans Serif");
  ASSERT_EQ(count, sizeof kControls / sizeof kControls[0]);
  for (const ControlRow& expected : kControls) {
    SCOPED_TRACE(std::to_string(expected.id) + " " + expected.label);
    dialog.AlignToDword();
    EXPECT_EQ(dialog.Read<DWORD>(),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | expected.styles));
    EXPECT_EQ(dialog.Read<DWORD>(), 0u);
    EXPECT_EQ(dialog.Read<short>(), expected.x);
    EXPECT_EQ(dialog.Read<short>(), expected.y);
    EXPECT_EQ(dialog.Read<short>(), expected.width);
    EXPECT_EQ(dialog.Read<short>(), expected.height);
    EXPECT_EQ(dialog.Read<short>(), expected.id);
    EXPECT_EQ(dialog.TextOrOrdinal(), "#" + std::to_string(expected.kind));
    EXPECT_EQ(dialog.TextOrOrdinal(), expected.label);
    EXPECT_EQ(dialog.Read<WORD>(), 0);  // no creation data
  }
  EXPECT_TRUE(dialog.ok());
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Pixels of a position or size in dialog units, as the dialog manager
// converts each of them.
POINT Pixels(HWND dialog, int x, int y) {
  RECT rect = {x, y, 0, 0};
  MapDialogRect(dialog, &rect);
  return {rect.left, rect.top};
}

TEST(HeaderDialogWineTest, DialogShowsTheTemplate) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  OpenDialog dialog(&dll, "QQ1AAA");
  ASSERT_TRUE(dialog.shown());
  HWND window = dialog.window();

  char caption[64] = "";
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, kCaption);
  const LONG kWindowStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU |
                             WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
                             WS_CHILD | DS_MODALFRAME;
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & kWindowStyles,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                WS_MAXIMIZEBOX | DS_MODALFRAME);
  EXPECT_EQ(GetParent(window), nullptr);
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);

  const char* const kClassNames[] = {"Button", "Edit", "Static", "", "",
                                     "ComboBox"};
  HWND child = GetWindow(window, GW_CHILD);
  for (const ControlRow& expected : kControls) {
    SCOPED_TRACE(std::to_string(expected.id) + " " + expected.label);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(static_cast<short>(GetDlgCtrlID(child)), expected.id);
    EXPECT_EQ(ClassOf(child), kClassNames[expected.kind - kButton]);
    char text[64] = "";
    if (expected.kind == kStatic || expected.kind == kButton) {
      GetWindowTextA(child, text, sizeof text);
    }
    EXPECT_STREQ(text, expected.label);
    // Edits draw their border as a client edge; boxes hand their scroll
    // bar to the list. Tab stops, groups and the kind's own flags stay.
    const LONG kKept = WS_TABSTOP | WS_GROUP | WS_VISIBLE | 0xFFFF;
    const LONG styles = GetWindowLongA(child, GWL_STYLE);
    EXPECT_EQ(styles & kKept & ~CBS_HASSTRINGS,
              (expected.styles | WS_VISIBLE) & kKept);
    if (expected.styles & WS_BORDER) {
      EXPECT_TRUE((styles & WS_BORDER) ||
                  (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    }
    RECT got;
    GetWindowRect(child, &got);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&got), 2);
    const POINT position = Pixels(window, expected.x, expected.y);
    const POINT size = Pixels(window, expected.width, expected.height);
    EXPECT_EQ(got.left, position.x);
    EXPECT_EQ(got.top, position.y);
    EXPECT_EQ(got.right - got.left, size.x);
    // A box's height in the template includes its dropped list.
    if (expected.kind != kComboBox) {
      EXPECT_EQ(got.bottom - got.top, size.y);
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr);
}

TEST(HeaderDialogWineTest, ShowsTheStoredHeader) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  dll.WriteFile(kIni,
                "[Settings]\r\nOperators=QQ1AAA QQ1BBB\r\nName=Ivan Petrov\r\n"
                "Address=Line one<CR><LF>Line two\r\nCategory=MULTI-OP\r\n"
                "Contest=OTHER\r\nEmail=qq1aaa@example.org\r\n"
                "Club=Tarvok Radio Club\r\nSoapBox=a<CR><LF>b<CR><LF>c\r\n"
                "Claimed=1234\r\n");
  OpenDialog dialog(&dll, "QQ1AAA/P");
  ASSERT_TRUE(dialog.shown());
  const struct {
    int id;
    const char* text;
  } kShown[] = {
      {IDC_CALLSIGN, "QQ1AAA/P"},
      {IDC_CLAIMED, "1234"},
      {IDC_CLUB, "Tarvok Radio Club"},
      {IDC_CATEGORY_OPERATOR, "SINGLE-OP"},
      {IDC_CONTEST, "TARVOK MELINDRASTU"},
      {IDC_EMAIL, "qq1aaa@example.org"},
      {IDC_NAME, "Ivan Petrov"},
      {IDC_OPERATORS, "QQ1AAA QQ1BBB"},
      {IDC_SOAPBOX, "a\r\nb\r\nc"},
      {IDC_ADDRESS, "Line one\r\nLine two"},
      {IDC_CATEGORY_BAND, "ALL"},
      {IDC_CATEGORY_POWER, "HIGH"},
      {IDC_CATEGORY_OVERLAY, ""},
      {IDC_LOCATION, ""},
  };
  for (const auto& field : kShown) {
    SCOPED_TRACE(field.id);
    EXPECT_EQ(dialog.Text(field.id), field.text);
  }
  // The operator box offers one empty entry; "SINGLE-OP" is typed text,
  // not a selection. The other lists are empty.
  HWND box = dialog.Item(IDC_CATEGORY_OPERATOR);
  EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(box, CB_GETLBTEXTLEN, 0, 0), 0);
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendDlgItemMessageA(dialog.window(), IDC_CATEGORY_BAND,
                                CB_GETCOUNT, 0, 0),
            0);
  EXPECT_EQ(SendDlgItemMessageA(dialog.window(), IDC_CATEGORY_POWER,
                                CB_GETCOUNT, 0, 0),
            0);
  EXPECT_EQ(dialog.FocusedId(), IDC_SOAPBOX);
}

TEST(HeaderDialogWineTest, TabMovesOnlyAmongTheTabStops) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  OpenDialog dialog(&dll, "QQ1AAA");
  ASSERT_TRUE(dialog.shown());
  ASSERT_EQ(dialog.FocusedId(), IDC_SOAPBOX);
  const int kForward[] = {IDC_CATEGORY_OPERATOR, IDC_LOCATION,
                          IDC_CATEGORY_BAND,     IDC_CATEGORY_POWER,
                          IDC_CATEGORY_OVERLAY,  IDC_SOAPBOX};
  for (int expected : kForward) {
    EXPECT_EQ(dialog.Tab(), expected);
  }
  // Shift+Tab goes the same round backwards.
  EXPECT_EQ(dialog.Tab(true), IDC_CATEGORY_OVERLAY);
  EXPECT_EQ(dialog.Tab(true), IDC_CATEGORY_POWER);
  // The keys went to the focus, not into the fields.
  EXPECT_EQ(dialog.Text(IDC_SOAPBOX), "");
  EXPECT_TRUE(IsWindowVisible(dialog.window()));
}

// Ways to close the dialog without OK: the settings file stays byte for byte
// and the pass ends without a log.
TEST(HeaderDialogWineTest, CancelLeavesTheSettingsFileAndWritesNoLog) {
  const std::string kStored =
      "; written by hand\r\n[settings]\r\n  name = Old Name \r\n"
      "Claimed=5\r\n\r\n[Other]\r\nx=1";
  const struct {
    const char* way;
    std::function<void(OpenDialog*)> close;
  } kWays[] = {
      {"CANCEL button",
       [](OpenDialog* dialog) {
         SendMessageA(dialog->Item(IDCANCEL), BM_CLICK, 0, 0);
       }},
      {"Esc in SOAPBOX",
       [](OpenDialog* dialog) { dialog->PressKey(VK_ESCAPE); }},
      {"Esc in NAME",
       [](OpenDialog* dialog) {
         dialog->Focus(IDC_NAME);
         dialog->PressKey(VK_ESCAPE);
       }},
      {"close box",
       [](OpenDialog* dialog) { EXPECT_TRUE(dialog->ClickCloseBox()); }},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.way);
    StatsDll dll;
    ASSERT_TRUE(dll.loaded());
    dll.WriteFile(kIni, kStored);
    OpenDialog dialog(&dll, "QQ1AAA");
    ASSERT_TRUE(dialog.shown());
    dialog.Focus(IDC_NAME);
    dialog.PressKey(VK_END);
    EXPECT_TRUE(dialog.Type(" New", IDC_NAME, "Old Name New"));
    dialog.Focus(IDC_SOAPBOX);
    WaitUntil([&] { return dialog.FocusedId() == IDC_SOAPBOX; });
    way.close(&dialog);
    EXPECT_EQ(dialog.Result(), 1);
    std::string stored;
    ASSERT_TRUE(dll.ReadFile(kIni, &stored));
    EXPECT_EQ(stored, kStored);

    dll.AddData({"QQ9ZZZ", 14025000, "CW", "20", SampleDay(14, 5),
                 "599", "599", "MA", "TW"});
    int score = 0;
    dll.GetResult(&score);
    EXPECT_EQ(score, 4);
    EXPECT_EQ(dll.ListFiles(), "Plugins, err.txt");
  }
}

// Sample QSOs: 20 m scores 2 + 3, 80 m 2 + 3; the one without a call counts
// for nothing but is logged.
const QsoEntry kSampleLog[] = {
    {"QQ9ZZZ", 14025000, "CW", "20", SampleDay(14, 5), "599", "599",
     "MA", "TW"},
    {"QQ8YYY", 14200999, "SSB", "20", SampleDay(14, 31), "59", "57",
     "MA", "TW"},
    {"QQ7XXX", 3580500, "BPSK63", "80", SampleDay(15, 2, 59), "599",
     "599", "MA", "MW"},
    {"QQ6WWW", 3585000, "BPSK62", "80", SampleDay(15, 10), "599", "599",
     "MA", "MW"},
    {"", 7010000, "CW", "40", SampleDay(16, 0), "599", "599", "MA",
     "TW"},
};

TEST(HeaderDialogWineTest, TypedHeaderIsStoredAndWrittenIntoTheLog) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  dll.WriteFile("cabrillo.ini", "X-NOTE: first\r\nX-NOTE: second");
  {
    OpenDialog dialog(&dll, "QQ1AAA");
    ASSERT_TRUE(dialog.shown());
    EXPECT_EQ(dialog.Text(IDC_OPERATORS), "QQ1AAA");
    EXPECT_EQ(dialog.Text(IDC_NAME), "");
    EXPECT_EQ(dialog.Text(IDC_CLAIMED), "");

    // Enter in SOAPBOX and ADDRESS breaks the line and keeps the dialog.
    ASSERT_EQ(dialog.FocusedId(), IDC_SOAPBOX);
    dialog.Type("First line", IDC_SOAPBOX, "First line");
    dialog.PressKey(VK_RETURN);
    dialog.Type("Second line", IDC_SOAPBOX, "First line\r\nSecond line");
    dialog.PressKey(VK_RETURN);
    EXPECT_TRUE(dialog.Type("Third line", IDC_SOAPBOX,
                            "First line\r\nSecond line\r\nThird line"));
    dialog.Focus(IDC_ADDRESS);
    dialog.Type("Line one", IDC_ADDRESS, "Line one");
    dialog.PressKey(VK_RETURN);
    EXPECT_TRUE(dialog.Type("Line two", IDC_ADDRESS, "Line one\r\nLine two"));

    const struct {
      int id;
      const char* typed;
      const char* shown;
    } kTyped[] = {
        {IDC_OPERATORS, " QQ1BBB", "QQ1AAA QQ1BBB"},
        {IDC_EMAIL, "qq1aaa@example.org", "qq1aaa@example.org"},
        {IDC_CLUB, "Tarvok Radio Club", "Tarvok Radio Club"},
        {IDC_CLAIMED, "999", "999"},  // shown, never taken back
        {IDC_LOCATION, "MA", "MA"},
        {IDC_CATEGORY_OVERLAY, "ROOKIE", "ROOKIE"},
        {IDC_CATEGORY_POWER, "-LOW", "HIGH-LOW"},
    };
    for (const auto& field : kTyped) {
      SCOPED_TRACE(field.typed);
      dialog.Focus(field.id);
      dialog.PressKey(VK_END);
      EXPECT_TRUE(dialog.Type(field.typed, field.id, field.shown))
          << dialog.Text(field.id);
    }
    // Code page 1251 text ("Иван") goes in as it is.
    SetDlgItemTextA(dialog.window(), IDC_NAME, "\xC8\xE2\xE0\xED");

    // The operator list opens with its one empty line; choosing it empties
    // the field.
    dialog.Focus(IDC_CATEGORY_OPERATOR);
    dialog.PressKey(VK_F4);
    HWND box = dialog.Item(IDC_CATEGORY_OPERATOR);
    EXPECT_TRUE(WaitUntil(
        [&] { return SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    dialog.PressKey(VK_DOWN);
    dialog.PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] {
      return SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0) == 0 &&
             dialog.Text(IDC_CATEGORY_OPERATOR).empty();
    }));
    EXPECT_TRUE(IsWindowVisible(dialog.window()));

    // Enter in CALLSIGN is OK.
    dialog.Focus(IDC_CALLSIGN);
    WaitUntil([&] { return dialog.FocusedId() == IDC_CALLSIGN; });
    dialog.PressKey(VK_RETURN);
    EXPECT_EQ(dialog.Result(), 1);
  }
  const std::string kStored =
      "[Settings]\r\n"
      "Operators=QQ1AAA QQ1BBB\r\n"
      "Name=\xC8\xE2\xE0\xED\r\n"
      "Address=Line one<CR><LF>Line two\r\n"
      "Category=\r\n"
      "Contest=TARVOK MELINDRASTU\r\n"
      "Email=qq1aaa@example.org\r\n"
      "Club=Tarvok Radio Club\r\n"
      "SoapBox=First line<CR><LF>Second line<CR><LF>Third line\r\n";
  std::string stored;
  ASSERT_TRUE(dll.ReadFile(kIni, &stored));
  EXPECT_EQ(stored, kStored);

  for (const QsoEntry& qso : kSampleLog) EXPECT_EQ(dll.AddData(qso), 1);
  int handed_back = 0;
  const std::string summary = dll.GetResult(&handed_back);
  EXPECT_EQ(handed_back, -1);
  EXPECT_NE(summary.find("\r\nScore: 10\r\n"), std::string::npos) << summary;
  std::string log;
  ASSERT_TRUE(dll.ReadFile("QQ1AAA.cbr", &log));
  EXPECT_EQ(log,
            "START-OF-LOG: 3.0\r\n"
            "TARVOK MELINDRASTU\r\n"
            "CALLSIGN: QQ1AAA\r\n"
            "CATEGORY-OPERATOR: \r\n"
            "CATEGORY-BAND: ALL\r\n"
            "CATEGORY-POWER: HIGH-LOW\r\n"
            "CATEGORY-OVERLAY: ROOKIE\r\n"
            "LOCATION: MA\r\n"
            "CLAIMED-SCORE: 10\r\n"
            "CLUB: Tarvok Radio Club\r\n"
            "CREATED-BY: MixW \r\n"
            "EMAIL: qq1aaa@example.org\r\n"
            "NAME: \xC8\xE2\xE0\xED\r\n"
            "ADDRESS: Line one\r\n"
            "ADDRESS: Line two\r\n"
            "OPERATORS: QQ1AAA QQ1BBB\r\n"
            "SOAPBOX: First line\r\n"
            "SOAPBOX: Second line\r\n"
            "SOAPBOX: Third line\r\n"
            "X-NOTE: first\r\n"
            "X-NOTE: second\r\n"  // the line end cabrillo.ini lacked
            "QSO: 14025 CW 2012-02-23 1405 QQ1AAA        599 MA     QQ9ZZZ  "
            "      599 TW\r\n"
            "QSO: 14200 PH 2012-02-23 1431 QQ1AAA        59  MA     QQ8YYY  "
            "      57  TW\r\n"
            "QSO:  3580 PM 2012-02-23 1502 QQ1AAA        599 MA     QQ7XXX  "
            "      599 MW\r\n"
            "QSO:  3585 PM 2012-02-23 1510 QQ1AAA        599 MA     QQ6WWW  "
            "      599 MW\r\n"
            "QSO:  7010 CW 2012-02-23 1600 QQ1AAA        599 MA             "
            "      599 TW\r\n"
            "END-OF-LOG:\r\n");
  ASSERT_TRUE(dll.ReadFile(kIni, &stored));
  EXPECT_EQ(stored, kStored + "Claimed=10\r\n");
  // A second GetResult0 of the pass writes the same log again.
  dll.GetResult(&handed_back);
  std::string again;
  ASSERT_TRUE(dll.ReadFile("QQ1AAA.cbr", &again));
  EXPECT_EQ(again, log);
  EXPECT_EQ(dll.ListFiles(), "Plugins, QQ1AAA.cbr, cabrillo.ini, err.txt");

  // The next pass of the process shows what was stored and confirmed.
  OpenDialog next(&dll, "QQ1AAA");
  ASSERT_TRUE(next.shown());
  EXPECT_EQ(next.Text(IDC_CLAIMED), "10");
  EXPECT_EQ(next.Text(IDC_ADDRESS), "Line one\r\nLine two");
  EXPECT_EQ(next.Text(IDC_NAME), "\xC8\xE2\xE0\xED");
  EXPECT_EQ(next.Text(IDC_LOCATION), "MA");
  EXPECT_EQ(next.Text(IDC_CATEGORY_OVERLAY), "ROOKIE");
  EXPECT_EQ(next.Text(IDC_CATEGORY_OPERATOR), "SINGLE-OP");
  EXPECT_EQ(next.Text(IDC_CATEGORY_POWER), "HIGH");
}

// The whole text of a control, however long.
std::string WholeText(HWND control) {
  std::string text(GetWindowTextLengthA(control) + 1, '\0');
  text.resize(GetWindowTextA(control, &text[0], static_cast<int>(text.size())));
  return text;
}

// Puts `text` on the clipboard, as the operator's copy would.
bool CopyToClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  const bool copied = SetClipboardData(CF_TEXT, memory) != nullptr;
  CloseClipboard();
  return copied;
}

// The settings file reads back at most 9999 characters of a value, and a
// line break takes 8 of them ("<CR><LF>"). SOAPBOX and ADDRESS take no edit,
// typed or pasted, that would make them longer than that; the largest value
// they take is stored and comes back whole.
TEST(HeaderDialogWineTest, FieldsTakeNoMoreThanComesBackWhole) {
  StatsDll dll;
  ASSERT_TRUE(dll.loaded());
  // 9991 characters stored: 9983 letters and a line break.
  const std::string kLetters(9983, 's');
  dll.WriteFile(kIni, "[Settings]\r\nSoapBox=" + kLetters + "<CR><LF>\r\n");
  // A pasted address of 999 short lines and a last one: 9999 stored.
  std::string address;
  for (int i = 0; i < 999; ++i) address += "ab\r\n";
  address += "abcdefghi";
  {
    OpenDialog dialog(&dll, "QQ1AAA");
    ASSERT_TRUE(dialog.shown());
    HWND soapbox = dialog.Item(IDC_SOAPBOX);
    ASSERT_EQ(WholeText(soapbox), kLetters + "\r\n");

    // Typed at the end: 8 letters fit, a 9th does not, nor does a line
    // break, which would take 8.
    const std::string shown = kLetters + "\r\n";
    SendMessageA(soapbox, EM_SETSEL, shown.size(), shown.size());
    dialog.TypeKeys("abcdefgh");
    EXPECT_TRUE(WaitUntil(
        [&] { return WholeText(soapbox) == shown + "abcdefgh"; }));
    dialog.TypeKeys("i");
    dialog.PressKey(VK_BACK);  // proves the "i" was refused
    EXPECT_TRUE(
        WaitUntil([&] { return WholeText(soapbox) == shown + "abcdefg"; }))
        << WholeText(soapbox).substr(shown.size());
    dialog.PressKey(VK_RETURN);
    dialog.TypeKeys("h");  // right behind the "g": no break
    EXPECT_TRUE(
        WaitUntil([&] { return WholeText(soapbox) == shown + "abcdefgh"; }))
        << WholeText(soapbox).substr(shown.size());
    EXPECT_TRUE(IsWindowVisible(dialog.window()));

    // Pasted: a text one character too long is refused whole; the largest
    // one goes in; nothing more after it.
    HWND address_box = dialog.Item(IDC_ADDRESS);
    dialog.Focus(IDC_ADDRESS);
    ASSERT_TRUE(CopyToClipboard(address + "x"));
    SendMessageA(address_box, WM_PASTE, 0, 0);
    EXPECT_EQ(WholeText(address_box), "");
    ASSERT_TRUE(CopyToClipboard(address));
    SendMessageA(address_box, WM_PASTE, 0, 0);
    EXPECT_EQ(WholeText(address_box), address);
    ASSERT_TRUE(CopyToClipboard("x"));
    SendMessageA(address_box, WM_PASTE, 0, 0);
    EXPECT_EQ(WholeText(address_box), address);

    // The single-line fields that are stored take 9999 characters.
    HWND name = dialog.Item(IDC_NAME);
    ASSERT_TRUE(CopyToClipboard(std::string(10005, 'n')));
    SendMessageA(name, WM_PASTE, 0, 0);
    EXPECT_EQ(WholeText(name), std::string(9999, 'n'));

    SendMessageA(dialog.Item(IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.Result(), 1);
  }
  std::string stored;
  ASSERT_TRUE(dll.ReadFile(kIni, &stored));
  std::string stored_address;
  for (int i = 0; i < 999; ++i) stored_address += "ab<CR><LF>";
  stored_address += "abcdefghi";
  EXPECT_TRUE(stored ==
              "[Settings]\r\nSoapBox=" + kLetters + "<CR><LF>abcdefgh\r\n"
              "Operators=QQ1AAA\r\nName=" + std::string(9999, 'n') +
              "\r\nAddress=" + stored_address +
              "\r\nCategory=SINGLE-OP\r\nContest=TARVOK MELINDRASTU\r\n"
              "Email=\r\nClub=\r\n");

  // The next dialog shows every value whole.
  OpenDialog next(&dll, "QQ1AAA");
  ASSERT_TRUE(next.shown());
  EXPECT_TRUE(WholeText(next.Item(IDC_SOAPBOX)) ==
              kLetters + "\r\nabcdefgh");
  EXPECT_TRUE(WholeText(next.Item(IDC_ADDRESS)) == address);
  EXPECT_TRUE(WholeText(next.Item(IDC_NAME)) == std::string(9999, 'n'));
}

TEST(HeaderDialogWineTest, LogIsNamedAfterTheHostsCallsign) {
  const struct {
    const char* my_call;
    const char* files;
  } kCases[] = {
      {"QQ1AAA/P", "Plugins, QQ1AAA_P.cbr, err.txt"},
      {"", "Plugins, ZORMI.cbr, err.txt"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.my_call);
    StatsDll dll;
    ASSERT_TRUE(dll.loaded());
    {
      OpenDialog dialog(&dll, c.my_call);
      ASSERT_TRUE(dialog.shown());
      SendMessageA(dialog.Item(IDOK), BM_CLICK, 0, 0);
      EXPECT_EQ(dialog.Result(), 1);
    }
    int handed_back = 0;
    dll.GetResult(&handed_back);
    EXPECT_EQ(handed_back, -1);
    EXPECT_EQ(dll.ListFiles(), c.files);
  }
}

}  // namespace
}  // namespace stats_test
