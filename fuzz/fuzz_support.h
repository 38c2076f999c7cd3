// What the fuzz targets share: decoding input bytes, failing loudly, a
// private work folder and the profile-file rules for values.
#ifndef STATS_FUZZ_FUZZ_SUPPORT_H_
#define STATS_FUZZ_FUZZ_SUPPORT_H_

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace stats {
namespace fuzz {

// Reads the input front to back; once it runs dry every read yields zeros,
// so any input, however short, decodes to something.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }

  uint8_t Byte() { return empty() ? 0 : data_[pos_++]; }
  bool Bool() { return (Byte() & 1) != 0; }

  uint16_t U16() {
    uint16_t value = Byte();
    return static_cast<uint16_t>(value | (Byte() << 8));
  }

  uint32_t U32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      value |= static_cast<uint32_t>(Byte()) << shift;
    }
    return value;
  }

  int32_t I32() { return static_cast<int32_t>(U32()); }

  double RawDouble() {
    uint64_t bits = 0;
    for (int shift = 0; shift < 64; shift += 8) {
      bits |= static_cast<uint64_t>(Byte()) << shift;
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // A value in [0, n); 0 when n is 0.
  size_t Below(size_t n) {
    if (n == 0) return 0;
    if (n <= 256) return Byte() % n;
    return U32() % n;
  }

  // Up to `n` raw bytes, fewer when the input ends.
  std::string Bytes(size_t n) {
    const size_t take = n < size_ - pos_ ? n : size_ - pos_;
    std::string bytes(reinterpret_cast<const char*>(data_ + pos_), take);
    pos_ += take;
    return bytes;
  }

  // A text as a host or a file could hand it over: a word from `words`,
  // a few raw bytes (any of 0x00-0xFF), an empty text, or a long text that
  // repeats a short pattern, so a small input can reach the long cases.
  std::string Text(std::initializer_list<std::string_view> words) {
    const uint8_t kind = Byte();
    if (kind < 128 && words.size() != 0) {
      return std::string(*(words.begin() + kind % words.size()));
    }
    if (kind < 224) return Bytes(Byte() % 24);
    if (kind < 240) return std::string();
    std::string pattern = Bytes(1 + Byte() % 8);
    if (pattern.empty()) pattern = "\xC0";
    const size_t length = 200 + U16() % 4000;
    std::string text;
    text.reserve(length);
    while (text.size() < length) text.append(pattern);
    text.resize(length);
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The text as the host would see it through a C string: cut at its first
// NUL.
inline std::string AsCText(std::string text) {
  text.resize(std::strlen(text.c_str()));
  return text;
}

// A failed invariant: says which and stops, so that libFuzzer keeps the
// input as a crash and the replay test fails.
[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "invariant failed: %s\n", what);
  std::string shown;
  for (unsigned char c : detail.substr(0, 2000)) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown.push_back(static_cast<char>(c));
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown.append(escaped);
    }
  }
  std::fprintf(stderr, "  %s\n", shown.c_str());
  std::abort();
}

inline void Check(bool ok, const char* what, const std::string& detail = "") {
  if (!ok) Fail(what, detail);
}

// Plug-in code that writes files does so relative to the current
// directory; this moves the process, on its first call, into a fresh
// folder (with an empty "Plugins" folder) that is removed at exit. Saved
// inputs are read by absolute path, so the move does not disturb them.
inline void EnterWorkFolder() {
  static std::string* folder = nullptr;
  if (folder != nullptr) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/stats-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0 ||
      mkdir("Plugins", 0755) != 0) {
    std::perror("fuzz work folder");
    std::abort();
  }
  folder = new std::string(pattern);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
  });
}

// True iff `value`, stored under a key of a profile file, reads back
// unchanged. A profile file holds one key=value per line and the reader
// trims blanks around the value and, like Windows, drops one pair of
// matching quotes around it; a NUL ends the text for the Windows calls. So
// a value comes back whole unless it holds a line break or a NUL, begins or
// ends in white space, or is wrapped in a pair of ' or " quotes. (Values
// longer than the reader's buffer come back cut; callers check that apart.)
inline bool ProfileValueRoundTrips(std::string_view value) {
  for (char c : value) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  if (value.empty()) return true;
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
  };
  if (blank(value.front()) || blank(value.back())) return false;
  const char first = value.front();
  if (value.size() >= 2 && (first == '"' || first == '\'') &&
      value.back() == first) {
    return false;
  }
  return true;
}

}  // namespace fuzz
}  // namespace stats

#endif  // STATS_FUZZ_FUZZ_SUPPORT_H_
