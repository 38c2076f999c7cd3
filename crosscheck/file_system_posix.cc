// The crosscheck program's file system on POSIX systems.
#include "crosscheck/file_system.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace stats::crosscheck {

PathKind KindOfPath(const std::string& path) {
  struct stat info;
  // stat follows symbolic links, so a link to a regular file counts as a file. Any failure of
  // stat, not only a path that does not exist, reads as kMissing.
  if (stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  if (S_ISREG(info.st_mode)) return PathKind::kFile;
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

bool ListFolderFiles(const std::string& folder, std::vector<std::string>* names,
                     std::string* why) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    *why = strerror(errno);
    return false;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Each entry's kind comes from a second stat on the joined path. An entry that is a link to a
    // regular file is listed; a dangling link or a link to a folder is not.
    if (KindOfPath(JoinPath(folder, name)) == PathKind::kFile) {
      names->push_back(name);
    }
  }
  closedir(dir);
  // readdir returns entries in no set order, so the names are sorted here to give the bytewise
  // order callers rely on.
  std::sort(names->begin(), names->end());
  return true;
}

bool MakeFolder(const std::string& folder, std::string* why) {
  if (KindOfPath(folder) == PathKind::kFolder) return true;
  // The mode 0777 is narrowed by the process umask. Only the last component is created, so a
  // missing parent folder fails here with errno's text.
  if (mkdir(folder.c_str(), 0777) == 0) return true;
  *why = strerror(errno);
  return false;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // A trailing '/' is not doubled. An empty folder yields the bare name, which is relative to the
  // current directory.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace stats::crosscheck
