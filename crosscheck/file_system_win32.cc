// The crosscheck program's file system on Windows (ANSI names, XP calls).
#include "crosscheck/file_system.h"

#include <windows.h>

#include <algorithm>

namespace stats::crosscheck {
namespace {

// Turns a Windows error code into the system's message, with trailing line breaks and full stops
// trimmed so it fits inside a sentence. When the system has no text for the code, it gives "error
// N" instead.
std::string ErrorText(DWORD code) {
  char text[256] = {};
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, text, sizeof text, nullptr);
  // FormatMessageA returns the count of characters it wrote, and 0 on failure. A failure therefore
  // leaves the message empty and falls through to the numeric text.
  std::string message(text, n);
  while (!message.empty() &&
         (message.back() == '\r' || message.back() == '\n' ||
          message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  // Any path that is neither a directory nor a device counts as a file. This is wider than the
  // POSIX check for a regular file.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::kOther;
  return PathKind::kFile;
}

bool ListFolderFiles(const std::string& folder, std::vector<std::string>* names,
                     std::string* why) {
  WIN32_FIND_DATAA found;
  // The pattern folder\* matches every entry. JoinPath keeps a trailing separator from being
  // doubled.
  HANDLE search = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // ERROR_FILE_NOT_FOUND means the pattern matched nothing, so it is taken as an empty listing
    // and success, not an error.
    if (code == ERROR_FILE_NOT_FOUND) return true;
    *why = ErrorText(code);
    return false;
  }
  do {
    // Directories, including "." and "..", and devices are skipped by their attributes, so no name
    // test is needed.
    if (!(found.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
      names->push_back(found.cFileName);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // Sorted with std::string's bytewise order, as on POSIX.
  std::sort(names->begin(), names->end());
  return true;
}

bool MakeFolder(const std::string& folder, std::string* why) {
  if (KindOfPath(folder) == PathKind::kFolder) return true;
  if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
  *why = ErrorText(GetLastError());
  return false;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // Either separator already at the end is kept as it is; otherwise a backslash is inserted.
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
    return folder + name;
  }
  return folder + "\\" + name;
}

bool StderrIsTerminal() {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle. When stderr is redirected to a file or pipe,
  // it fails and this returns false.
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace stats::crosscheck
