// The real Modepad.exe under Wine and Xvfb against the stand-in automation
// host: start-up with and without the host, the buttons and the close box
// clicked with the mouse, the single copy, the end after the host.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "standin_host_protocol.h"

namespace {

using desktop::Process;

constexpr char kPanelCaption[] = "TARVOK MELINDRASTU   ";
constexpr char kSemaphoreName[] = "Veda_Vore";
constexpr DWORD kStartTimeoutMs = 15000;
// Long enough for any macro of one operation to reach the log after the
// expected ones, so that an extra macro shows.
constexpr DWORD kSettleMs = 400;

bool SemaphoreExists() {
  HANDLE semaphore = OpenSemaphoreA(SYNCHRONIZE, FALSE, kSemaphoreName);
  if (!semaphore) return false;
  CloseHandle(semaphore);
  return true;
}

class ModepadWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SemaphoreExists())
        << "a panel from an earlier run still holds \"Veda_Vore\"";
    // The first host to register stays the one that clients get.
    ASSERT_EQ(FindWindowA(nullptr, standin::kWindowTitle), nullptr)
        << "a stand-in host from an earlier run is still up";
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof(temp), temp);
    log_ = std::string(temp) + "modepad-macros-" +
           std::to_string(GetCurrentProcessId()) + ".log";
    DeleteFileA(log_.c_str());
  }

  void TearDown() override {
    panel_.Kill();
    second_panel_.Kill();
    if (host_.running()) {
      PostMessageA(host_window_, WM_CLOSE, 0, 0);
      host_.WaitForExit(5000);
    }
    host_.Kill();
    DeleteFileA(log_.c_str());
  }

  // Starts the stand-in host with `options` and waits for its main window,
  // which it creates after registering its object.
  void StartHost(const std::string& options = "") {
    host_ = Process::Start(desktop::WindowsPath(STANDIN_HOST_EXE),
                           "--log=\"" + log_ + "\" " + options);
    ASSERT_TRUE(host_.running());
    host_window_ = desktop::WaitForWindow(host_.id(), nullptr,
                                          standin::kWindowTitle,
                                          kStartTimeoutMs);
    ASSERT_NE(host_window_, nullptr) << "the stand-in host showed no window";
  }

  void EndHost() {
    PostMessageA(host_window_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(host_.WaitForExit(5000));
  }

  void SetHostMode(const std::string& mode) {
    COPYDATASTRUCT data = {standin::kSetModeCopyData,
                           static_cast<DWORD>(mode.size()),
                           const_cast<char*>(mode.data())};
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(host_window_, WM_COPYDATA, 0,
                                    reinterpret_cast<LPARAM>(&data),
                                    SMTO_ABORTIFHUNG, 5000, &answer));
    ASSERT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  }

  static Process StartPanel() {
    return Process::Start(desktop::WindowsPath(MODEPAD_EXE), "");
  }

  // The panel's shown window, or null.
  static HWND WaitForPanelWindow(const Process& panel) {
    return desktop::WaitForWindow(panel.id(), nullptr, kPanelCaption,
                                  kStartTimeoutMs);
  }

  // Dialog boxes (message boxes) that `process` has open.
  static std::vector<HWND> BoxesOf(const Process& process) {
    return desktop::WindowsOf(process.id(), [](HWND w) {
      return IsWindowVisible(w) && desktop::ClassOf(w) == "#32770";
    });
  }

  // Waits for the log to read `expected`, then a little longer so that a
  // macro too many shows; returns what the log holds then.
  std::string LogAfterSettling(const std::string& expected) {
    desktop::WaitUntil([&] { return Log() == expected; }, 5000);
    Sleep(kSettleMs);
    return Log();
  }

  std::string Log() const { return desktop::ReadWholeFile(log_); }
  void ClearLog() const { DeleteFileA(log_.c_str()); }

  void Click(HWND window) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(desktop::ClickAt(desktop::CentreOf(window)))
        << "the mouse click was refused";
  }

  void ClickButton(HWND panel, const char* caption) {
    HWND button = desktop::ChildWithText(panel, caption);
    ASSERT_NE(button, nullptr) << "no button " << caption;
    Click(button);
  }

  std::string log_;
  Process host_;
  HWND host_window_ = nullptr;
  Process panel_;
  Process second_panel_;
};

TEST_F(ModepadWineTest, WithoutHostShowsTheMessageAndLeavesTheNameFree) {
  panel_ = StartPanel();
  ASSERT_TRUE(panel_.running());
  HWND box = nullptr;
  ASSERT_TRUE(desktop::WaitUntil(
      [&] {
        const std::vector<HWND> boxes = BoxesOf(panel_);
        box = boxes.empty() ? nullptr : boxes.front();
        return box != nullptr;
      },
      kStartTimeoutMs))
      << "no message box";

  EXPECT_EQ(desktop::TextOf(box), "Modepad");
  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  int icons = 0;
  for (HWND child = GetWindow(box, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const std::string kind = desktop::ClassOf(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (kind == "Button") {
      buttons.push_back(desktop::TextOf(child));
    } else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
      if (SendMessageA(child, STM_GETICON, 0, 0) != 0) ++icons;
    } else if (kind == "Static" && !desktop::TextOf(child).empty()) {
      texts.push_back(desktop::TextOf(child));
    }
  }
  EXPECT_EQ(texts, std::vector<std::string>{"MixW2 is not loaded"});
  EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(icons, 0);
  EXPECT_FALSE(SemaphoreExists()) << "the name was taken before the host check";
  // The box stays over several timer periods: no tick closes it.
  Sleep(1200);
  ASSERT_TRUE(IsWindow(box));

  Click(desktop::ChildWithText(box, "OK"));
  ASSERT_TRUE(panel_.WaitForExit(5000)) << "the panel outlived its message";
  EXPECT_FALSE(SemaphoreExists());

  // With the host up, the next start is not refused.
  StartHost();
  panel_ = StartPanel();
  ASSERT_NE(WaitForPanelWindow(panel_), nullptr);
  EXPECT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");
}

TEST_F(ModepadWineTest, StartSwitchesTheHostToPsk63AndKeepsThePanelOnTop) {
  StartHost("--mode=CW");
  panel_ = StartPanel();
  HWND panel = WaitForPanelWindow(panel_);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");
  EXPECT_NE(GetWindowLongA(panel, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_TRUE(BoxesOf(panel_).empty());
  // Still there over several ticks while the host runs.
  Sleep(1200);
  EXPECT_TRUE(panel_.running());
}

TEST_F(ModepadWineTest, PanelIsLaidOutInTwipsAtTheScreenDpi) {
  StartHost();
  panel_ = StartPanel();
  HWND panel = WaitForPanelWindow(panel_);
  ASSERT_NE(panel, nullptr);

  HDC screen = GetDC(nullptr);
  const int dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
  auto x = [&](int twips) { return MulDiv(twips, dpi_x, 1440); };
  auto y = [&](int twips) { return MulDiv(twips, dpi_y, 1440); };

  RECT client = {};
  GetClientRect(panel, &client);
  EXPECT_EQ(client.right, x(2730));
  EXPECT_EQ(client.bottom, y(600));

  struct Row {
    const char* caption;
    int left, top, width, height;
  };
  // The three buttons in tab order.
  const Row rows[] = {
      {"CW", 120, 120, 732, 372},
      {"PSK63", 960, 120, 732, 372},
      {"SSB", 1800, 120, 732, 372},
  };
  HWND child = GetWindow(panel, GW_CHILD);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(desktop::TextOf(child), row.caption);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    EXPECT_NE(style & WS_TABSTOP, 0);
    EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW);
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, x(row.left));
    EXPECT_EQ(rect.top, y(row.top));
    EXPECT_EQ(rect.right - rect.left, x(row.width));
    EXPECT_EQ(rect.bottom - rect.top, y(row.height));

    // The face colour, inside the edge and clear of the caption.
    POINT face = {rect.left + 4, rect.top + 4};
    ClientToScreen(panel, &face);
    EXPECT_EQ(GetPixel(screen, face.x, face.y), RGB(224, 224, 224));
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "more controls than the three buttons";

  POINT background = {2, 2};
  ClientToScreen(panel, &background);
  EXPECT_EQ(GetPixel(screen, background.x, background.y), RGB(192, 192, 192));
  ReleaseDC(nullptr, screen);
}

TEST_F(ModepadWineTest, ClickedButtonsSendTheirMacrosAndReturnTheKeyboard) {
  StartHost();
  panel_ = StartPanel();
  HWND panel = WaitForPanelWindow(panel_);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");

  struct Row {
    const char* button;
    const char* host_mode;
    const char* macros;
  };
  const Row rows[] = {
      // Already in PSK: only the baud rate.
      {"PSK63", "BPSK31", "<BAUDRATE:63>\n"},
      // From CW: the mode first, then the baud rate.
      {"PSK63", "CW", "<MODE:BPSK31>\n<BAUDRATE:63>\n"},
      // CW and SSB: one macro each, whatever the host's mode.
      {"CW", "BPSK31", "<MODE:CW>\n"},
      {"CW", "SSB", "<MODE:CW>\n"},
      {"SSB", "CW", "<MODE:SSB>\n"},
      {"SSB", "BPSK31", "<MODE:SSB>\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.button) + " while the host is in " +
                 row.host_mode);
    SetHostMode(row.host_mode);
    ClearLog();
    // The panel takes the click and then hands the foreground to the host;
    // give it back to the panel first so that the hand-over shows.
    SetForegroundWindow(panel);
    ClickButton(panel, row.button);
    EXPECT_EQ(LogAfterSettling(row.macros), row.macros);
    EXPECT_TRUE(desktop::WaitUntil(
        [&] { return GetForegroundWindow() == host_window_; }, 3000))
        << "the host's main window did not get the foreground";
  }
  EXPECT_TRUE(panel_.running());
}

TEST_F(ModepadWineTest, SecondCopyEndsAtOnceWithoutWindowOrMacro) {
  StartHost();
  panel_ = StartPanel();
  HWND panel = WaitForPanelWindow(panel_);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");

  second_panel_ = StartPanel();
  ASSERT_TRUE(second_panel_.running());
  // A copy that got past start-up would run until the host ends, and one
  // showing a box would wait for OK: ending by itself shows it did neither.
  ASSERT_TRUE(second_panel_.WaitForExit(kStartTimeoutMs));
  EXPECT_EQ(second_panel_.ExitCode(), 0u);
  EXPECT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");
  EXPECT_TRUE(panel_.running());
  EXPECT_TRUE(IsWindowVisible(panel));
  EXPECT_TRUE(SemaphoreExists());
}

TEST_F(ModepadWineTest, PanelEndsWithinATimerPeriodOfTheHost) {
  struct Row {
    const char* name;
    bool crash;
    // Waited before the host goes, so that its end falls at another point
    // of the panel's timer period.
    DWORD offset_ms;
  };
  const Row rows[] = {
      {"the host closes", false, 0},
      {"the host closes", false, 170},
      {"the host closes", false, 340},
      {"the host crashes", true, 0},
      {"the host crashes", true, 170},
      {"the host crashes", true, 340},
  };
  double longest = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + ", offset " +
                 std::to_string(row.offset_ms) + " ms");
    ClearLog();
    StartHost();
    panel_ = StartPanel();
    ASSERT_NE(WaitForPanelWindow(panel_), nullptr);
    ASSERT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
              "<MODE:BPSK31>\n<BAUDRATE:63>\n");
    Sleep(row.offset_ms);

    LARGE_INTEGER frequency, told, host_gone, panel_gone;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&told);
    if (row.crash) {
      TerminateProcess(host_.handle(), 99);
    } else {
      PostMessageA(host_window_, WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(host_.WaitForExit(5000));
    QueryPerformanceCounter(&host_gone);
    ASSERT_TRUE(panel_.WaitForExit(5000)) << "the panel outlived the host";
    QueryPerformanceCounter(&panel_gone);
    auto ms = [&](const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
      return 1000.0 * (to.QuadPart - from.QuadPart) / frequency.QuadPart;
    };
    // The host withdraws its object before its process has wound down, so
    // the time is taken from the moment the host was told to go.
    const double after_host = ms(told, panel_gone);
    longest = std::max(longest, after_host);
    std::printf("%s (offset %lu ms): host process gone after %.0f ms, "
                "panel after %.0f ms\n",
                row.name, row.offset_ms, ms(told, host_gone), after_host);
    // One 500 ms period, with room for the processes to end under Wine.
    EXPECT_LT(after_host, 1000.0);
    EXPECT_EQ(panel_.ExitCode(), 0u);
    EXPECT_TRUE(BoxesOf(panel_).empty());
    EXPECT_FALSE(SemaphoreExists());
  }
  std::printf("longest time from the host's end to the panel's: %.0f ms\n",
              longest);
  RecordProperty("longest_ms_from_host_end_to_panel_end",
                 static_cast<int>(longest));
}

TEST_F(ModepadWineTest, ClosedPanelLeavesTheHostAndANewCopyStarts) {
  StartHost();
  panel_ = StartPanel();
  HWND panel = WaitForPanelWindow(panel_);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");

  // The close box is wherever the frame puts it: ask the window, and aim
  // at the middle of what it calls the close box.
  RECT frame = {};
  GetWindowRect(panel, &frame);
  RECT box = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  for (int y = frame.top; y < frame.top + 40; ++y) {
    for (int x = frame.right - 1; x > frame.right - 80; --x) {
      DWORD_PTR hit = 0;
      SendMessageTimeoutA(panel, WM_NCHITTEST, 0, MAKELPARAM(x, y),
                          SMTO_ABORTIFHUNG, 2000, &hit);
      if (hit != HTCLOSE) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x);
      box.bottom = std::max<LONG>(box.bottom, y);
    }
  }
  ASSERT_LE(box.left, box.right) << "no close box on the panel's frame";
  const POINT close_box = {(box.left + box.right) / 2,
                           (box.top + box.bottom) / 2};
  ASSERT_TRUE(desktop::ClickAt(close_box));
  ASSERT_TRUE(panel_.WaitForExit(5000)) << "the close box did not end it";
  EXPECT_EQ(panel_.ExitCode(), 0u);
  EXPECT_TRUE(host_.running());
  EXPECT_FALSE(SemaphoreExists());

  ClearLog();
  panel_ = StartPanel();
  ASSERT_NE(WaitForPanelWindow(panel_), nullptr);
  EXPECT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");
}

TEST_F(ModepadWineTest, ClickDuringAStalledHostCallWaitsItsTurn) {
  // The host takes 3 s to say its mode; a click arriving meanwhile is
  // delivered to the panel inside its call, as a sent message.
  StartHost("--mode=CW --stall-mode-ms=3000");
  panel_ = StartPanel();
  HWND panel = WaitForPanelWindow(panel_);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");
  ClearLog();

  ClickButton(panel, "PSK63");
  Sleep(800);  // the PSK63 operation now waits for "Mode"
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutA(desktop::ChildWithText(panel, "CW"),
                                  BM_CLICK, 0, 0, SMTO_NORMAL, 2000,
                                  &ignored))
      << "the panel did not take the click during its call";
  EXPECT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n<MODE:CW>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n<MODE:CW>\n");
  EXPECT_TRUE(panel_.running());
}

TEST_F(ModepadWineTest, FailingMacrosAndNoHostWindowDoNotStopThePanel) {
  StartHost("--fail-macros --class=NotTheHostFrame");
  panel_ = StartPanel();
  HWND panel = WaitForPanelWindow(panel_);
  ASSERT_NE(panel, nullptr) << "start-up stopped at a failed macro";
  EXPECT_EQ(LogAfterSettling("<MODE:BPSK31>\n<BAUDRATE:63>\n"),
            "<MODE:BPSK31>\n<BAUDRATE:63>\n");
  EXPECT_NE(GetWindowLongA(panel, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

  ClearLog();
  ClickButton(panel, "SSB");
  EXPECT_EQ(LogAfterSettling("<MODE:SSB>\n"), "<MODE:SSB>\n");
  Sleep(1200);
  EXPECT_TRUE(panel_.running());
  EXPECT_TRUE(BoxesOf(panel_).empty());

  EndHost();
  EXPECT_TRUE(panel_.WaitForExit(3000));
}

// Modepad.exe goes into the operator's Plugins folder alone: a 32-bit GUI
// program that needs no DLL beyond those that ship with Windows.
TEST(ModepadExeTest, IsA32BitGuiProgramNeedingOnlySystemDlls) {
  const std::string image =
      desktop::ReadWholeFile(desktop::WindowsPath(MODEPAD_EXE));
  ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
  auto at = [&](size_t offset, size_t size) -> const char* {
    return offset <= image.size() && size <= image.size() - offset
               ? image.data() + offset
               : nullptr;
  };
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image.data(), sizeof(dos));
  const char* nt_bytes = at(dos.e_lfanew, sizeof(IMAGE_NT_HEADERS32));
  ASSERT_NE(nt_bytes, nullptr);
  IMAGE_NT_HEADERS32 nt;
  std::memcpy(&nt, nt_bytes, sizeof(nt));
  ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

  const size_t sections_at = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32,
                                                     OptionalHeader) +
                             nt.FileHeader.SizeOfOptionalHeader;
  auto file_offset = [&](DWORD rva) -> size_t {
    for (int i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
      const char* bytes =
          at(sections_at + i * sizeof(IMAGE_SECTION_HEADER),
             sizeof(IMAGE_SECTION_HEADER));
      if (!bytes) return 0;
      IMAGE_SECTION_HEADER section;
      std::memcpy(&section, bytes, sizeof(section));
      if (rva >= section.VirtualAddress &&
          rva < section.VirtualAddress + section.SizeOfRawData) {
        return rva - section.VirtualAddress + section.PointerToRawData;
      }
    }
    return 0;
  };

  const DWORD imports_rva =
      nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT]
          .VirtualAddress;
  size_t entry = file_offset(imports_rva);
  ASSERT_NE(entry, 0u);
  std::vector<std::string> dlls;
  for (;; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const char* bytes = at(entry, sizeof(IMAGE_IMPORT_DESCRIPTOR));
    ASSERT_NE(bytes, nullptr);
    IMAGE_IMPORT_DESCRIPTOR import;
    std::memcpy(&import, bytes, sizeof(import));
    if (import.Name == 0) break;
    const char* name = at(file_offset(import.Name), 1);
    ASSERT_NE(name, nullptr);
    dlls.push_back(std::string(name, strnlen(name, image.data() +
                                                       image.size() - name)));
  }
  const char* const kSystemDlls[] = {"kernel32.dll", "user32.dll",
                                     "gdi32.dll",    "ole32.dll",
                                     "oleaut32.dll", "advapi32.dll",
                                     "msvcrt.dll"};
  for (const std::string& dll : dlls) {
    SCOPED_TRACE(dll);
    bool shipped = false;
    for (const char* system_dll : kSystemDlls) {
      shipped = shipped || _stricmp(dll.c_str(), system_dll) == 0;
    }
    EXPECT_TRUE(shipped) << dll << " does not ship with Windows";
  }
}

}  // namespace
