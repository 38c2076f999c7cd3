// The narrow interface between the portable plug-in core and the operating system.
#ifndef STATS_PLATFORM_PLATFORM_H_
#define STATS_PLATFORM_PLATFORM_H_

#include <memory>
#include <string>
#include <string_view>

namespace stats {

// Why a file could not be created, written or put in place, in the words
// the operator is told. Each platform turns its own error codes into these
// in one place.
enum class FileError {
  kNone,
  kInUse,        // another program holds the file open
  kReadOnly,     // the file or its folder may not be written
  kDiskFull,
  kInvalidName,  // the file system refuses the name (reserved, too long)
  kNoMemory,     // the text to write did not fit in memory
  kOther,
};

// A file opened for writing. Bytes go out exactly as given: no line-end
// translation. Every call returns false once the file has failed.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual bool Append(std::string_view bytes) = 0;
  // Pushes buffered bytes to the operating system.
  virtual bool Flush() = 0;
  // Flushes and closes; further calls fail. The destructor closes too.
  virtual bool Close() = 0;
  // Why the first failed call failed; kNone while none has.
  virtual FileError error() const = 0;
};

// Everything the plug-in needs from the system. Paths are the plug-in's own
// relative names with backslashes ("Plugins\\ZORMI.ini"); an implementation
// maps them onto its file system relative to the current directory and never
// creates a folder.
class Platform {
 public:
  virtual ~Platform() = default;

  // Hour (0-23) of the current UTC time of the system clock.
  virtual int CurrentUtcHour() = 0;

  // Starts a program with a normal window and does not wait for it.
  // Failures are ignored by the callers, so there is no result.
  virtual void StartProgram(const std::string& command_line) = 0;

  // A modal message box with one OK button and the system's default title.
  virtual void ShowMessage(const std::string& text) = 0;

  // Profile (INI) file access with the semantics of the Windows profile API:
  // section and key names match without regard to case, a missing file,
  // section or key yields `default_value`, and at most `buffer_size` - 1
  // characters come back.
  virtual std::string ReadProfileString(const std::string& path,
                                        const std::string& section,
                                        const std::string& key,
                                        const std::string& default_value,
                                        size_t buffer_size) = 0;
  // Creates the file and the section when needed. Returns false on failure.
  virtual bool WriteProfileString(const std::string& path,
                                  const std::string& section,
                                  const std::string& key,
                                  const std::string& value) = 0;

  // Creates or truncates `path`. Returns null when it cannot be created,
  // and then sets `*error` (when given) to the reason.
  virtual std::unique_ptr<WritableFile> NewWritableFile(
      const std::string& path, FileError* error) = 0;
  // Reads the whole file. Returns false when it cannot be opened or read.
  virtual bool ReadWholeFile(const std::string& path, std::string* bytes) = 0;
  // Moves `from` over `to`, replacing `to` in one step where the file
  // system allows it. Returns kNone, or the reason (leaving `to` alone).
  virtual FileError ReplaceFile(const std::string& from,
                                const std::string& to) = 0;
  // Removes a file; used to clean up after a failed write.
  virtual void RemoveFile(const std::string& path) = 0;
};

// The implementation that the build selected (Win32 or POSIX). Lives for the
// whole process.
Platform* DefaultPlatform();

}  // namespace stats

#endif  // STATS_PLATFORM_PLATFORM_H_
