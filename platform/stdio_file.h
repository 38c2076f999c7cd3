// Files through the C library's buffered streams, shared by both platforms.
#ifndef STATS_PLATFORM_STDIO_FILE_H_
#define STATS_PLATFORM_STDIO_FILE_H_

#include <memory>
#include <string>

#include "platform/platform.h"

namespace stats {

// Opens `native_path` for binary writing (created or truncated); null on
// failure, with the reason in `*error` when given.
std::unique_ptr<WritableFile> OpenStdioWritableFile(
    const std::string& native_path, FileError* error = nullptr);

// Reads the whole file in binary; false when it cannot be opened or read.
bool ReadStdioFile(const std::string& native_path, std::string* bytes);

// The reason for a C library errno value.
FileError ErrnoFileError(int error_number);

}  // namespace stats

#endif  // STATS_PLATFORM_STDIO_FILE_H_
