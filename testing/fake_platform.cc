// The in-memory platform of the unit tests.
#include "testing/fake_platform.h"

#include "platform/profile_file.h"

namespace stats {
namespace {

// Appends go straight into the platform's `files` map, so the bytes are visible before Close;
// after a failed append or a Close, every later call fails.
class FakeWritableFile : public WritableFile {
 public:
  FakeWritableFile(FakePlatform* platform, std::string path)
      : platform_(platform), path_(std::move(path)) {}

  bool Append(std::string_view bytes) override {
    if (closed_ || failed_) return false;
    // A write that does not fit appends nothing at all and leaves the file failed for good, with
    // kDiskFull as its error.
    if (!platform_->Consume(bytes.size())) {
      failed_ = true;
      error_ = FileError::kDiskFull;
      return false;
    }
    platform_->files[path_].append(bytes);
    return true;
  }
  bool Flush() override { return !closed_ && !failed_; }
  // Always marks the file closed, but reports false when it was already closed or had failed.
  bool Close() override {
    const bool ok = !closed_ && !failed_;
    closed_ = true;
    return ok;
  }
  FileError error() const override { return error_; }

 private:
  FakePlatform* platform_;
  std::string path_;
  bool closed_ = false;
  bool failed_ = false;
  FileError error_ = FileError::kNone;
};

}  // namespace

// A negative disk_space means unlimited space. A request larger than what is left sets the space
// to 0 and fails: with 10 bytes left, a 12-byte write fails and leaves 0.
bool FakePlatform::Consume(size_t bytes) {
  if (disk_space < 0) return true;
  if (static_cast<long long>(bytes) > disk_space) {
    disk_space = 0;
    return false;
  }
  disk_space -= static_cast<long long>(bytes);
  return true;
}

// A path with no file is read as empty text, so the lookup runs on nothing.
std::string FakePlatform::ReadProfileString(const std::string& path,
                                            const std::string& section,
                                            const std::string& key,
                                            const std::string& default_value,
                                            size_t buffer_size) {
  auto file = files.find(path);
  const std::string text = file == files.end() ? std::string() : file->second;
  return ProfileGetString(text, section, key, default_value, buffer_size);
}

// The whole rewritten file is charged against disk space, not just the growth: updating a 100-byte
// file to 110 bytes consumes 110. On refusal the stored file stays as it was.
bool FakePlatform::WriteProfileString(const std::string& path,
                                      const std::string& section,
                                      const std::string& key,
                                      const std::string& value) {
  if (unwritable.count(path)) return false;
  std::string updated = ProfileSetString(files[path], section, key, value);
  if (!Consume(updated.size())) return false;
  files[path] = std::move(updated);
  return true;
}

FileError FakePlatform::RefusalOf(const std::string& path) const {
  if (unwritable.count(path)) return unwritable_reason;
  // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path counts
  // as the name.
  const size_t name_start = path.find_last_of('\\') + 1;  // 0 without one
  if (path.size() - name_start > longest_name) return FileError::kInvalidName;
  return FileError::kNone;
}

std::unique_ptr<WritableFile> FakePlatform::NewWritableFile(
    const std::string& path, FileError* error) {
  const FileError refusal = RefusalOf(path);
  if (refusal != FileError::kNone) {
    if (error != nullptr) *error = refusal;
    return nullptr;
  }
  // Opening empties any existing content at once, even if nothing is appended later.
  files[path].clear();
  return std::make_unique<FakeWritableFile>(this, path);
}

bool FakePlatform::ReadWholeFile(const std::string& path, std::string* bytes) {
  auto file = files.find(path);
  if (file == files.end()) return false;
  *bytes = file->second;
  return true;
}

// A missing source gives kOther; only the destination is checked for refusal. On success the
// destination's bytes are overwritten and the source entry is removed.
FileError FakePlatform::ReplaceFile(const std::string& from,
                                    const std::string& to) {
  auto source = files.find(from);
  if (source == files.end()) return FileError::kOther;
  const FileError refusal = RefusalOf(to);
  if (refusal != FileError::kNone) return refusal;
  files[to] = std::move(source->second);
  files.erase(from);
  return FileError::kNone;
}

}  // namespace stats
