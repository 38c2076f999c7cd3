// What the console programs (logcheck, crosscheck) need of the system's
// files and folders, named in UTF-8: plain POSIX calls natively
// (program_files_posix.cc), the wide Windows calls on Windows
// (program_files_win32.cc), so that a name outside the ANSI code page (a
// Japanese name, a Cyrillic folder on a Western Windows) opens too.
#ifndef STATS_PLATFORM_PROGRAM_FILES_H_
#define STATS_PLATFORM_PROGRAM_FILES_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace stats {

// Opens `path` with the stdio `mode` ("rb", "wb"). Returns null and sets
// `*why` (the system's words) when it cannot.
std::FILE* OpenProgramFile(const std::string& path, const char* mode,
                           std::string* why);

// The size of an open file in bytes, or -1 when it is no regular file or
// the system cannot tell.
int64_t ProgramFileSize(std::FILE* file);

// True iff both names are one existing file: the same name in another case
// on Windows, a link, "./x" for "x".
bool SameProgramFile(const std::string& a, const std::string& b);

// A name as the console shows it (the ANSI code page on Windows, "?" for
// what it cannot show).
std::string ShownFileName(const std::string& path);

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

// True when stderr is a terminal (a console window on Windows): progress
// lines are for a person watching.
bool StderrIsTerminal();

}  // namespace stats

#endif  // STATS_PLATFORM_PROGRAM_FILES_H_
