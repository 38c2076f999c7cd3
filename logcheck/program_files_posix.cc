// logcheck's files through stdio and stat: names are bytes as given.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "logcheck/program_files.h"

namespace stats::logcheck {

std::FILE* OpenProgramFile(const std::string& path, const char* mode,
                           std::string* why) {
  // fopen receives the name's bytes unchanged. The errno text is written to `why` only when null
  // comes back, so a successful open leaves it as it was.
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) *why = std::strerror(errno);
  return file;
}

int64_t ProgramFileSize(std::FILE* file) {
  struct stat info;
  // A pipe, a device or a directory also gives -1, not only a failed fstat, so a size is reported
  // only for a regular file.
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool SameProgramFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // Equal device and inode numbers mean one file. A missing or unreadable name makes the answer
  // false.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string ShownFileName(const std::string& path) { return path; }

}  // namespace stats::logcheck
