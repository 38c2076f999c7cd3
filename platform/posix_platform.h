// The POSIX implementation of the platform, for the native build.
#ifndef STATS_PLATFORM_POSIX_PLATFORM_H_
#define STATS_PLATFORM_POSIX_PLATFORM_H_

#include "platform/platform.h"

namespace stats {

// Files and profile files on the local file system (backslashes in the
// plug-in's paths become slashes), the system clock, programs started with
// posix_spawn, messages on standard error.
class PosixPlatform : public Platform {
 public:
  int CurrentUtcHour() override;
  void StartProgram(const std::string& command_line) override;
  void ShowMessage(const std::string& text) override;
  std::string ReadProfileString(const std::string& path,
                                const std::string& section,
                                const std::string& key,
                                const std::string& default_value,
                                size_t buffer_size) override;
  bool WriteProfileString(const std::string& path, const std::string& section,
                          const std::string& key,
                          const std::string& value) override;
  std::unique_ptr<WritableFile> NewWritableFile(const std::string& path,
                                                FileError* error) override;
  bool ReadWholeFile(const std::string& path, std::string* bytes) override;
  FileError ReplaceFile(const std::string& from,
                        const std::string& to) override;
  void RemoveFile(const std::string& path) override;

  // The plug-in's relative name on this file system.
  static std::string NativePath(const std::string& path);
};

}  // namespace stats

#endif  // STATS_PLATFORM_POSIX_PLATFORM_H_
