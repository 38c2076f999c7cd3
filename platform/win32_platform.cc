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

// The reason for a Win32 error code of a file call.
FileError WindowsFileError(DWORD code) {
  switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return FileError::kInUse;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return FileError::kReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileError::kDiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_FILE_NOT_FOUND:  // a name too long for the file system
    case ERROR_BAD_PATHNAME:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
      return FileError::kInvalidName;
    default:
      return FileError::kOther;
  }
}

// A file written through the Win32 file calls, so that a failure comes with
// its Windows reason. Small appends are gathered into one write.
class Win32WritableFile : public WritableFile {
 public:
  Win32WritableFile() = default;
  // Takes over an open file handle.
  void Attach(HANDLE handle) { handle_ = handle; }
  ~Win32WritableFile() override { Close(); }

  bool Append(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE || failed_) return false;
    if (buffer_.size() + bytes.size() <= kBufferSize) {
      buffer_.append(bytes);
      return true;
    }
    return WriteOut() && Write(bytes);
  }

  bool Flush() override {
    if (handle_ == INVALID_HANDLE_VALUE || failed_) return false;
    return WriteOut();
  }

  bool Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    if (!failed_) WriteOut();
    if (!CloseHandle(handle_)) Fail(GetLastError());
    handle_ = INVALID_HANDLE_VALUE;
    return !failed_;
  }

  FileError error() const override { return error_; }

 private:
  static constexpr size_t kBufferSize = 64 * 1024;

  bool WriteOut() {
    const bool ok = Write(buffer_);
    buffer_.clear();
    return ok;
  }

  bool Write(std::string_view bytes) {
    while (!failed_ && !bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(
          bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) {
        Fail(GetLastError());
      } else if (written == 0) {
        Fail(ERROR_DISK_FULL);  // a short write means no room is left
      }
      bytes.remove_prefix(written);
    }
    return !failed_;
  }

  void Fail(DWORD code) {
    if (!failed_) error_ = WindowsFileError(code);
    failed_ = true;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::string buffer_;
  bool failed_ = false;
  FileError error_ = FileError::kNone;
};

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

  std::unique_ptr<WritableFile> NewWritableFile(const std::string& path,
                                                FileError* error) override {
    // Made before the file, so that a failed allocation leaves no file.
    auto writable = std::make_unique<Win32WritableFile>();
    // Others may read the file while it is written, as with the C library.
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (error != nullptr) *error = ReasonFor(path, GetLastError());
      return nullptr;
    }
    writable->Attach(handle);
    return writable;
  }

  bool ReadWholeFile(const std::string& path, std::string* bytes) override {
    return ReadStdioFile(path, bytes);
  }

  FileError ReplaceFile(const std::string& from,
                        const std::string& to) override {
    // Windows refuses to replace a read-only file; not every file system
    // below it does, so the attribute is asked first.
    const DWORD attributes = GetFileAttributesA(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return FileError::kReadOnly;
    }
    if (MoveFileExA(from.c_str(), to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return FileError::kNone;
    }
    return ReasonFor(to, GetLastError());
  }

  void RemoveFile(const std::string& path) override {
    DeleteFileA(path.c_str());
  }

 private:
  // Access is denied both for a read-only file and for one that another
  // program holds open in a way that bars replacing it; the file's own
  // attributes tell them apart.
  static FileError ReasonFor(const std::string& path, DWORD code) {
    FileError reason = WindowsFileError(code);
    if (reason == FileError::kReadOnly) {
      const DWORD attributes = GetFileAttributesA(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & (FILE_ATTRIBUTE_READONLY |
                         FILE_ATTRIBUTE_DIRECTORY)) == 0) {
        reason = FileError::kInUse;
      }
    }
    return reason;
  }
};

}  // namespace

Platform* DefaultPlatform() {
  static Win32Platform* platform = new Win32Platform();
  return platform;
}

}  // namespace stats
