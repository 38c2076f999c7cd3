// The whole chain under Wine: the stand-in plug-in host loads Stats.dll from
// a folder that holds the real Modepad.exe, while a stand-in MixW offers the
// automation object. The panel starts once and switches MixW to PSK63.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/wine/modepad/standin_host_protocol.h"

namespace {

constexpr char kPanelCaption[] = "TARVOK MELINDRASTU   ";

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Starts `command_line` in `folder`; returns its process handle or null.
HANDLE Start(const std::string& command_line, const std::string& folder) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string line = command_line;
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Runs `command_line` in `folder` to its end; returns its exit code.
DWORD RunToEnd(const std::string& command_line, const std::string& folder) {
  HANDLE process = Start(command_line, folder);
  if (process == nullptr) return 0xFFFFFFFF;
  DWORD code = 0xFFFFFFFF;
  if (WaitForSingleObject(process, 60000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process, &code);
  }
  CloseHandle(process);
  return code;
}

template <typename Condition>
bool WaitFor(Condition condition, int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 50) {
    if (condition()) return true;
    Sleep(50);
  }
  return false;
}

class PanelChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder_ = std::string(temp) + "panel_chain_" +
              std::to_string(GetCurrentProcessId()) + "_" +
              std::to_string(GetTickCount());
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder_ + "\\Plugins").c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(STATS_DLL, (folder_ + "\\Plugins\\Stats.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(MODEPAD_EXE, (folder_ + "\\Plugins\\Modepad.exe").c_str(), FALSE));
    std::ofstream(folder_ + "\\log.adi", std::ios::binary)
        << "<CALL:6>QQ9ZZZ<QSO_DATE:8>20120303<TIME_ON:4>1200<BAND:3>80m"
           "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>579<STX_STRING:2>MA"
           "<SRX_STRING:2>TW<STATION_CALLSIGN:6>QQ1AAA<EOR>\n";
  }

  void TearDown() override {
    HWND mixw = FindWindowA(nullptr, standin::kWindowTitle);
    if (mixw != nullptr) PostMessageA(mixw, WM_CLOSE, 0, 0);
    if (mixw_ != nullptr) {
      WaitForSingleObject(mixw_, 5000);
      CloseHandle(mixw_);
    }
    WaitFor([] { return FindWindowA(nullptr, kPanelCaption) == nullptr; }, 3000);
  }

  std::string folder_;
  HANDLE mixw_ = nullptr;
};

TEST_F(PanelChainTest, PanelStartsOnceAndSwitchesMixwToPsk63) {
  ASSERT_EQ(FindWindowA(nullptr, kPanelCaption), nullptr) << "a panel is already up";
  const std::string macros = folder_ + "\\macros.txt";
  mixw_ = Start(std::string("\"") + STANDIN_HOST_EXE + "\" --log=" + macros, folder_);
  ASSERT_NE(mixw_, nullptr);
  ASSERT_TRUE(WaitFor([] { return FindWindowA(nullptr, standin::kWindowTitle) != nullptr; }, 10000));

  ASSERT_EQ(RunToEnd(std::string("\"") + PLUGIN_HOST_EXE + "\" score log.adi", folder_), 0u);
  ASSERT_TRUE(WaitFor([&] { return ReadWhole(macros) == "<MODE:BPSK31>\n<BAUDRATE:63>\n"; }, 10000))
      << "macros: " << ReadWhole(macros);
  EXPECT_NE(FindWindowA(nullptr, kPanelCaption), nullptr);

  // A second run of the host starts the panel again, and that copy leaves
  // at once: one panel, no further macro.
  ASSERT_EQ(RunToEnd(std::string("\"") + PLUGIN_HOST_EXE + "\" score log.adi", folder_), 0u);
  Sleep(1500);
  EXPECT_EQ(ReadWhole(macros), "<MODE:BPSK31>\n<BAUDRATE:63>\n");

  // MixW goes, and the panel follows within a timer period or two.
  PostMessageA(FindWindowA(nullptr, standin::kWindowTitle), WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([] { return FindWindowA(nullptr, kPanelCaption) == nullptr; }, 2000));
}

}  // namespace
