// What the crosscheck program needs of the operating system: folders,
// files and whether a person watches stderr. One implementation per system.
#ifndef STATS_CROSSCHECK_FILE_SYSTEM_H_
#define STATS_CROSSCHECK_FILE_SYSTEM_H_

#include <string>
#include <vector>

namespace stats::crosscheck {

enum class PathKind { kMissing, kFile, kFolder, kOther };

PathKind KindOfPath(const std::string& path);

// The names (not paths) of the regular files directly in `folder`, sorted
// bytewise. Returns false with `why` when the folder cannot be listed.
bool ListFolderFiles(const std::string& folder, std::vector<std::string>* names,
                     std::string* why);

// Creates `folder` unless it exists as a folder. Returns false with `why`.
bool MakeFolder(const std::string& folder, std::string* why);

// `folder` joined with `name` by the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// True when stderr is a terminal (a console window on Windows).
bool StderrIsTerminal();

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_FILE_SYSTEM_H_
