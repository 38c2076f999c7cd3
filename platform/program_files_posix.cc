// The console programs' files through stdio and POSIX calls: names are
// bytes as given.
#include "platform/program_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace stats {

// The system's words come from errno, which fopen sets on failure; `why` is left untouched when
// the file opens.
std::FILE* OpenProgramFile(const std::string& path, const char* mode,
                           std::string* why) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) *why = std::strerror(errno);
  return file;
}

int64_t ProgramFileSize(std::FILE* file) {
  struct stat info;
  // A pipe or terminal has no regular size, so S_ISREG turns it into -1 instead of a meaningless
  // st_size.
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

// Device plus inode name one file; stat follows links, so a link and its target match, and a name
// that stat cannot reach makes the answer false.
bool SameProgramFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string ShownFileName(const std::string& path) { return path; }

PathKind KindOfPath(const std::string& path) {
  struct stat info;
  // Any stat failure, not only a missing name, reads as kMissing.
  if (stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  if (S_ISREG(info.st_mode)) return PathKind::kFile;
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

bool ListFolderFiles(const std::string& folder, std::vector<std::string>* names,
                     std::string* why) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    *why = std::strerror(errno);
    return false;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // readdir yields "." and ".." too. Each other entry goes through stat, so a link to a regular
    // file counts and a dangling link does not.
    if (name == "." || name == "..") continue;
    if (KindOfPath(JoinPath(folder, name)) == PathKind::kFile) {
      names->push_back(name);
    }
  }
  closedir(dir);
  // Entries already in `names` are kept and sorted in with the new ones.
  std::sort(names->begin(), names->end());
  return true;
}

bool MakeFolder(const std::string& folder, std::string* why) {
  // A file of that name falls through to mkdir, which then fails.
  if (KindOfPath(folder) == PathKind::kFolder) return true;
  if (mkdir(folder.c_str(), 0777) == 0) return true;
  *why = std::strerror(errno);
  return false;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // JoinPath("logs/", "a") gives "logs/a", and JoinPath("", "a") gives "a".
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace stats
