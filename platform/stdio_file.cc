// Buffered binary files through the C library.
#include "platform/stdio_file.h"

#include <cerrno>
#include <cstdio>

namespace stats {
namespace {

// Fail keeps the first error's reason. After it, Append and Flush refuse, and Close still releases
// the stream.
class StdioWritableFile : public WritableFile {
 public:
  StdioWritableFile() = default;
  // Takes over an open stream.
  void Attach(std::FILE* file) { file_ = file; }
  ~StdioWritableFile() override { Close(); }

  bool Append(std::string_view bytes) override {
    if (file_ == nullptr || failed_) return false;
    // errno is cleared so that a failure which sets no errno maps through 0 to kOther, not to a
    // stale reason.
    errno = 0;
    // A short fwrite count is the failure signal; an empty append writes nothing and succeeds.
    if (!bytes.empty() &&
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      Fail();
    }
    return !failed_;
  }

  bool Flush() override {
    if (file_ == nullptr || failed_) return false;
    errno = 0;
    if (std::fflush(file_) != 0) Fail();
    return !failed_;
  }

  bool Close() override {
    // A second Close returns false. The destructor calls Close, so an unclosed file is still
    // flushed and closed.
    if (file_ == nullptr) return false;
    errno = 0;
    if (std::fflush(file_) != 0) Fail();
    // fclose runs even after a failed flush, so the stream is always released; Fail keeps the
    // earlier reason.
    if (std::fclose(file_) != 0) Fail();
    file_ = nullptr;
    return !failed_;
  }

  FileError error() const override { return error_; }

 private:
  void Fail() {
    if (!failed_) error_ = ErrnoFileError(errno);
    failed_ = true;
  }

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  FileError error_ = FileError::kNone;
};

}  // namespace

std::unique_ptr<WritableFile> OpenStdioWritableFile(
    const std::string& native_path, FileError* error) {
  // Made before the file, so that a failed allocation leaves no file.
  auto writable = std::make_unique<StdioWritableFile>();
  errno = 0;
  // "wb" creates the file or cuts an existing one to zero length.
  std::FILE* file = std::fopen(native_path.c_str(), "wb");
  if (file == nullptr) {
    if (error != nullptr) *error = ErrnoFileError(errno);
    return nullptr;
  }
  writable->Attach(file);
  return writable;
}

FileError ErrnoFileError(int error_number) {
  switch (error_number) {
    // 0 comes from a failure that set no errno.
    case 0:
      return FileError::kOther;
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY:
      return FileError::kInUse;
    case EACCES:
    case EPERM:
#ifdef EROFS
    case EROFS:
#endif
      return FileError::kReadOnly;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return FileError::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ENOENT:
    case ENOTDIR:
      return FileError::kInvalidName;
    default:
      return FileError::kOther;
  }
}

bool ReadStdioFile(const std::string& native_path, std::string* bytes) {
  std::FILE* file = std::fopen(native_path.c_str(), "rb");
  if (file == nullptr) return false;
  // `bytes` is cleared only after the open succeeds, so a file that cannot be opened leaves it as
  // it was.
  bytes->clear();
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes->append(buffer, got);
  }
  // fread returns 0 at both end of file and error; ferror tells them apart.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace stats
