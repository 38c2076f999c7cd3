// An in-memory platform for tests: a fixed clock, files in a map with
// injectable failures, recorded program starts and messages. The header
// dialog is a separate object (testing/fake_header_dialog.h), as in the
// product.
#ifndef STATS_TESTING_FAKE_PLATFORM_H_
#define STATS_TESTING_FAKE_PLATFORM_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace stats {

class FakePlatform : public Platform {
 public:
  // Files by the plug-in's own path names, as whole byte strings.
  std::map<std::string, std::string> files;
  // Paths that cannot be created or replaced (a read-only folder, a folder
  // of that name).
  std::set<std::string> unwritable;
  // The reason the system gives for an unwritable path.
  FileError unwritable_reason = FileError::kReadOnly;
  // Longer file names are refused, as the usual file systems refuse them.
  size_t longest_name = 255;
  // When set, the disk fills after this many more bytes: the writes that
  // cross it fail.
  long long disk_space = -1;
  int utc_hour = 12;
  std::vector<std::string> started_programs;
  std::vector<std::string> messages;

  int CurrentUtcHour() override { return utc_hour; }
  void StartProgram(const std::string& command_line) override {
    started_programs.push_back(command_line);
  }
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
  }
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
  void RemoveFile(const std::string& path) override { files.erase(path); }

  // Takes `bytes` from the free space; false when the disk is full.
  bool Consume(size_t bytes);
  // Why `path` cannot be created or replaced; kNone when it can.
  FileError RefusalOf(const std::string& path) const;
};

}  // namespace stats

#endif  // STATS_TESTING_FAKE_PLATFORM_H_
