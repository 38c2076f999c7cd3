// The Win32 platform: the services Stats.dll takes from Windows.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/stdio_file.h"

namespace stats {
namespace {

// The profile API looks for a name without a folder in the Windows folder;
// ours are relative to the current directory, so they go in as full paths.
std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer,
                                        nullptr);
  if (length == 0 || length >= sizeof buffer) return path;
  return std::string(buffer, length);
}

class Win32Platform : public Platform {
 public:
  int CurrentUtcHour() override {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return now.wHour;
  }

  void StartProgram(const std::string& command_line) override {
    WinExec(command_line.c_str(), SW_SHOWNORMAL);
  }

  void ShowMessage(const std::string& text) override {
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
  }

  std::string ReadProfileString(const std::string& path,
                                const std::string& section,
                                const std::string& key,
                                const std::string& default_value,
                                size_t buffer_size) override {
    if (buffer_size == 0) return std::string();
    std::string buffer(buffer_size, '\0');
    const DWORD length = GetPrivateProfileStringA(
        section.c_str(), key.c_str(), default_value.c_str(), &buffer[0],
        static_cast<DWORD>(buffer_size), FullPath(path).c_str());
    buffer.resize(length);
    return buffer;
  }

  bool WriteProfileString(const std::string& path, const std::string& section,
                          const std::string& key,
                          const std::string& value) override {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(),
                                      value.c_str(),
                                      FullPath(path).c_str()) != 0;
  }

  std::unique_ptr<WritableFile> NewWritableFile(
      const std::string& path) override {
    return OpenStdioWritableFile(path);
  }

  bool ReadWholeFile(const std::string& path, std::string* bytes) override {
    return ReadStdioFile(path, bytes);
  }

  bool ReplaceFile(const std::string& from, const std::string& to) override {
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }

  void RemoveFile(const std::string& path) override {
    DeleteFileA(path.c_str());
  }
};

}  // namespace

Platform* DefaultPlatform() {
  static Win32Platform* platform = new Win32Platform();
  return platform;
}

}  // namespace stats
