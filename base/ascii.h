// ASCII text helpers for the single-byte texts of the host and of logs:
// only the 128 ASCII codes have a case or count as blanks and digits, so a
// cp1251 letter is never folded or trimmed.
#ifndef STATS_BASE_ASCII_H_
#define STATS_BASE_ASCII_H_

#include <string>
#include <string_view>

namespace stats {

// Blank, tab, CR, LF, VT and FF: what separates the fields of a log line.
constexpr bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `text` with a..z upper-cased; every other byte as it is.
std::string AsciiUpper(std::string_view text);

// True iff both have the same length and equal bytes after AsciiUpper.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}
bool StartsWithIgnoringAsciiCase(std::string_view text,
                                 std::string_view prefix);
bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// `text` without the bytes at either end for which `is_blank` holds; the
// default is IsAsciiBlank. A view of `text`.
inline std::string_view TrimAscii(std::string_view text,
                                  bool (*is_blank)(char) = IsAsciiBlank) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && is_blank(text[first])) ++first;
  while (last > first && is_blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// True iff `text` is one or more digits 0-9. The empty text is no number,
// so AllDigits("") is false; a caller that allows an empty part (the whole
// MHz of ".5") says so itself.
inline bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsAsciiDigit(c)) return false;
  }
  return true;
}

// `text` with every control byte (below 0x20, and DEL) shown as "?", as a
// report prints a text from a file.
std::string MaskControlBytes(std::string_view text);

// A text of a file as a finding quotes it: MaskControlBytes of its first
// `limit` bytes, with "..." behind when it was cut.
std::string ShownText(std::string_view text, size_t limit = 60);

}  // namespace stats

#endif  // STATS_BASE_ASCII_H_
