// The console programs' files through the wide Windows calls: a UTF-8 name
// becomes UTF-16 for the system, so a Japanese name or a Cyrillic folder
// opens on any Windows whatever its ANSI code page. Every call is one
// Windows XP has.
#include <windows.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/program_arguments_win32.h"
#include "platform/program_files.h"

namespace stats {
namespace {

std::wstring Wide(const std::string& utf8) {
  // An input length of 0 makes MultiByteToWideChar fail, so the empty name returns early.
  if (utf8.empty()) return std::wstring();
  // The first call, with no buffer, asks for the length in UTF-16 units. The explicit byte count
  // means no terminator is counted.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                         static_cast<int>(utf8.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                      &wide[0], length);
  return wide;
}

std::string Narrow(const wchar_t* wide, UINT code_page) {
  const int length = WideCharToMultiByte(code_page, 0, wide, -1, nullptr, 0,
                                         nullptr, nullptr);
  // With -1 the count includes the terminator: 1 means an empty string, 0 means failure, and both
  // give "".
  if (length <= 1) return std::string();
  // The string is one byte shorter than `length`; the terminator the second call writes lands on
  // the string's own closing slot.
  std::string text(static_cast<size_t>(length - 1), '\0');
  WideCharToMultiByte(code_page, 0, wide, -1, &text[0], length, nullptr,
                      nullptr);
  return text;
}

// The system's words for an error code, without the closing period.
std::string ErrorText(DWORD code) {
  // n is the count of characters copied, without the null; it is 0 when FormatMessageA fails.
  char text[256] = {};
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, text, sizeof text, nullptr);
  std::string message(text, n);
  while (!message.empty() &&
         (message.back() == '\r' || message.back() == '\n' ||
          message.back() == '.')) {
    message.pop_back();
  }
  // When no text is left, code 5 gives "error 5".
  return message.empty() ? "error " + std::to_string(code) : message;
}

bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  // Access 0 reads only the file's information. Backup semantics lets a folder open. All share
  // modes keep a file that is already open from blocking the call.
  HANDLE handle = CreateFileW(Wide(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE |
                                  FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(handle, info) != 0;
  CloseHandle(handle);
  return ok;
}

}  // namespace

std::FILE* OpenProgramFile(const std::string& path, const char* mode,
                           std::string* why) {
  // The mode is widened too, because _wfopen takes a wide mode; the C runtime sets errno on
  // failure.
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
  // The volume serial and the 64-bit file index name one file, whatever the case or spelling of
  // the path.
  return FileIdentity(a, &first) && FileIdentity(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

std::string ShownFileName(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (wide.empty()) return std::string();
  // CP_ACP with "?" as the default character replaces what the code page cannot show. The explicit
  // length leaves out any terminator.
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                          nullptr, 0, "?", nullptr);
  std::string shown(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                      &shown[0], length, "?", nullptr);
  return shown;
}

PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  // The folder test comes first; anything neither folder nor device counts as a file.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::kOther;
  return PathKind::kFile;
}

bool ListFolderFiles(const std::string& folder, std::vector<std::string>* names,
                     std::string* why) {
  WIN32_FIND_DATAW found;
  // The "*" pattern lists everything in the folder. "." and ".." carry the directory attribute, so
  // the test below drops them.
  HANDLE search = FindFirstFileW(Wide(JoinPath(folder, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // ERROR_FILE_NOT_FOUND means nothing matched, so the call succeeds with no names added.
    if (code == ERROR_FILE_NOT_FOUND) return true;
    *why = ErrorText(code);
    return false;
  }
  do {
    if (!(found.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
      names->push_back(Narrow(found.cFileName, CP_UTF8));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // The sort is bytewise on the UTF-8 names, as on POSIX.
  std::sort(names->begin(), names->end());
  return true;
}

bool MakeFolder(const std::string& folder, std::string* why) {
  if (KindOfPath(folder) == PathKind::kFolder) return true;
  if (CreateDirectoryW(Wide(folder).c_str(), nullptr)) return true;
  *why = ErrorText(GetLastError());
  return false;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
    return folder + name;
  }
  return folder + "\\" + name;
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  // argv[0], the program itself, is skipped.
  for (int i = 1; i < argc; ++i) args.push_back(Narrow(argv[i], CP_UTF8));
  return args;
}

std::wstring Utf16FromUtf8(const std::string& utf8) { return Wide(utf8); }

std::string Utf8FromUtf16(const wchar_t* utf16) {
  return Narrow(utf16, CP_UTF8);
}

bool StderrIsTerminal() {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle; a stderr redirected to a file or pipe gives
  // false.
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace stats
