// logcheck's files through the wide Windows calls: a UTF-8 name becomes
// UTF-16 for the system, so a Japanese name or a Cyrillic folder opens on
// any Windows whatever its ANSI code page.
#include <windows.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "logcheck/program_files.h"

namespace stats::logcheck {
namespace {

std::wstring Wide(const std::string& utf8) {
  // An empty name returns at once, without calling the conversion.
  if (utf8.empty()) return std::wstring();
  // The first call has no output buffer, so it only measures how many UTF-16 units the bytes need.
  // The second call fills a string of exactly that length. The length is passed explicitly, so no
  // terminating null is counted into the string.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                         static_cast<int>(utf8.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                      &wide[0], length);
  return wide;
}

bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  // Access 0 together with all three share flags opens only enough to read the file's identity,
  // without locking out others who have the file open. FILE_FLAG_BACKUP_SEMANTICS lets a directory
  // open as well.
  HANDLE handle = CreateFileW(Wide(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE |
                                  FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(handle, info) != 0;
  // The handle is closed whether or not the query succeeded.
  CloseHandle(handle);
  return ok;
}

}  // namespace

std::FILE* OpenProgramFile(const std::string& path, const char* mode,
                           std::string* why) {
  // The mode is converted too, since _wfopen takes both arguments as wide strings.
  std::FILE* file = _wfopen(Wide(path).c_str(), Wide(mode).c_str());
  if (file == nullptr) *why = std::strerror(errno);
  return file;
}

int64_t ProgramFileSize(std::FILE* file) {
  struct _stati64 info;
  if (_fstati64(_fileno(file), &info) != 0 ||
      (info.st_mode & _S_IFMT) != _S_IFREG) {
    return -1;
  }
  return static_cast<int64_t>(info.st_size);
}

bool SameProgramFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  // The volume serial number and both halves of the 64-bit file index together identify a file.
  // Two names that reach the same file give equal values.
  return FileIdentity(a, &first) && FileIdentity(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

std::string ShownFileName(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (wide.empty()) return std::string();
  // The name takes the same measure-then-fill steps as Wide, this time into the ANSI code page.
  // Any character that code page lacks comes out as "?".
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                          nullptr, 0, "?", nullptr);
  std::string shown(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                      &shown[0], length, "?", nullptr);
  return shown;
}

}  // namespace stats::logcheck
