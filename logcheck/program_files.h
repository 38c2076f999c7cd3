// logcheck's files, named in UTF-8: stdio natively (program_files_posix.cc),
// the wide Windows calls on Windows (program_files_win32.cc), so that a name
// outside the ANSI code page opens too.
#ifndef STATS_LOGCHECK_PROGRAM_FILES_H_
#define STATS_LOGCHECK_PROGRAM_FILES_H_

#include <cstdint>
#include <cstdio>
#include <string>

namespace stats::logcheck {

// Opens `path` with the stdio `mode` ("rb", "wb"). Returns null and sets
// `*why` (the system's words) when it cannot.
std::FILE* OpenProgramFile(const std::string& path, const char* mode,
                           std::string* why);

// The size of an open file in bytes, or -1 when the system cannot tell.
int64_t ProgramFileSize(std::FILE* file);

// True iff both names are one existing file: the same name in another case
// on Windows, a link, "./x" for "x".
bool SameProgramFile(const std::string& a, const std::string& b);

// A name as the console shows it (the ANSI code page on Windows).
std::string ShownFileName(const std::string& path);

}  // namespace stats::logcheck

#endif  // STATS_LOGCHECK_PROGRAM_FILES_H_
