// The arguments of a console program's wide entry point (wmain) as UTF-8,
// the form in which program_files.h takes names, and the two conversions
// between that form and the wide one of the Windows calls. Windows only.
#ifndef STATS_PLATFORM_PROGRAM_ARGUMENTS_WIN32_H_
#define STATS_PLATFORM_PROGRAM_ARGUMENTS_WIN32_H_

#include <string>
#include <vector>

namespace stats {

// argv[1] to argv[argc - 1], each converted from UTF-16 to UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

// A UTF-8 name as UTF-16 for a wide Windows call, and back.
std::wstring Utf16FromUtf8(const std::string& utf8);
std::string Utf8FromUtf16(const wchar_t* utf16);

}  // namespace stats

#endif  // STATS_PLATFORM_PROGRAM_ARGUMENTS_WIN32_H_
