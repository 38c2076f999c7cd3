// Buffered binary files through the C library.
#include "platform/stdio_file.h"

#include <cstdio>

namespace stats {
namespace {

class StdioWritableFile : public WritableFile {
 public:
  explicit StdioWritableFile(std::FILE* file) : file_(file) {}
  ~StdioWritableFile() override { Close(); }

  bool Append(std::string_view bytes) override {
    if (file_ == nullptr || failed_) return false;
    if (!bytes.empty() &&
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      failed_ = true;
    }
    return !failed_;
  }

  bool Flush() override {
    if (file_ == nullptr || failed_) return false;
    if (std::fflush(file_) != 0) failed_ = true;
    return !failed_;
  }

  bool Close() override {
    if (file_ == nullptr) return false;
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed && !failed_;
  }

 private:
  std::FILE* file_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<WritableFile> OpenStdioWritableFile(
    const std::string& native_path) {
  std::FILE* file = std::fopen(native_path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioWritableFile>(file);
}

bool ReadStdioFile(const std::string& native_path, std::string* bytes) {
  std::FILE* file = std::fopen(native_path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes->clear();
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes->append(buffer, got);
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace stats
