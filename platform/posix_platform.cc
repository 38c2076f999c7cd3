// The POSIX platform: the native build's clock, files and profile files.
#include "platform/posix_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/profile_file.h"
#include "platform/stdio_file.h"

// The process environment, handed to posix_spawn so that the started program inherits it.
extern char** environ;

namespace stats {

// Every backslash becomes a slash and nothing else changes, so "logs\\day.txt" becomes
// "logs/day.txt".
std::string PosixPlatform::NativePath(const std::string& path) {
  std::string native = path;
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

int PosixPlatform::CurrentUtcHour() {
  const std::time_t now = std::time(nullptr);
  std::tm utc;
  // Gives -1 when the time cannot be broken down; otherwise the UTC hour, 0 to 23.
  if (gmtime_r(&now, &utc) == nullptr) return -1;
  return utc.tm_hour;
}

void PosixPlatform::StartProgram(const std::string& command_line) {
  // The whole command line is both the program path and its only argument. Nothing splits it at
  // spaces, and posix_spawn does not search PATH, so "tool --x" names a file of that exact name.
  const std::string program = NativePath(command_line);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid;
  // Like WinExec, nobody waits for the program; a failure is not reported.
  posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
}

void PosixPlatform::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::string PosixPlatform::ReadProfileString(const std::string& path,
                                             const std::string& section,
                                             const std::string& key,
                                             const std::string& default_value,
                                             size_t buffer_size) {
  std::string text;
  // A missing or unreadable file counts as empty text, so the lookup yields the default.
  if (!ReadStdioFile(NativePath(path), &text)) text.clear();
  return ProfileGetString(text, section, key, default_value, buffer_size);
}

bool PosixPlatform::WriteProfileString(const std::string& path,
                                       const std::string& section,
                                       const std::string& key,
                                       const std::string& value) {
  const std::string native = NativePath(path);
  // A file that exists must be writable, as the Windows call requires;
  // the update itself goes through a temporary file so that a failure
  // half-way never leaves the settings truncated.
  struct stat info;
  if (stat(native.c_str(), &info) == 0) {
    // Opening for writing only tests the permission, and the descriptor is closed at once.
    const int fd = open(native.c_str(), O_WRONLY);
    if (fd < 0) return false;
    close(fd);
  }
  std::string text;
  if (!ReadStdioFile(native, &text)) text.clear();
  const std::string updated = ProfileSetString(text, section, key, value);
  // The temporary file sits beside the target, so rename moves it within the same directory and
  // replaces the settings file in one step.
  const std::string temporary = native + ".tmp";
  std::unique_ptr<WritableFile> file = OpenStdioWritableFile(temporary);
  if (!file) return false;
  if (!file->Append(updated) || !file->Close() ||
      std::rename(temporary.c_str(), native.c_str()) != 0) {
    // On any failure the leftover temporary file is removed, and the settings file keeps its old
    // contents.
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<WritableFile> PosixPlatform::NewWritableFile(
    const std::string& path, FileError* error) {
  return OpenStdioWritableFile(NativePath(path), error);
}

bool PosixPlatform::ReadWholeFile(const std::string& path,
                                  std::string* bytes) {
  return ReadStdioFile(NativePath(path), bytes);
}

FileError PosixPlatform::ReplaceFile(const std::string& from,
                                     const std::string& to) {
  errno = 0;
  if (std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0) {
    return FileError::kNone;
  }
  return ErrnoFileError(errno);
}

void PosixPlatform::RemoveFile(const std::string& path) {
  // A failed removal is ignored, and a missing file is not reported either.
  std::remove(NativePath(path).c_str());
}

Platform* DefaultPlatform() {
  // The platform is built on the first call and never deleted, so the returned pointer stays valid
  // for the rest of the program.
  static PosixPlatform* platform = new PosixPlatform();
  return platform;
}

}  // namespace stats
