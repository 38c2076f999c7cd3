// ASCII text helpers.
#include "base/ascii.h"

namespace stats {

// Copies the text, then folds each byte with the char overload, so bytes from 0x80 up (cp1251
// letters) keep their value.
std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

bool StartsWithIgnoringAsciiCase(std::string_view text,
                                 std::string_view prefix) {
  // The length test runs first, so substr never gets a prefix longer than the text; an empty
  // prefix matches any text.
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringAsciiCase(std::string_view text,
                               std::string_view suffix) {
  // The same guard keeps text.size() - suffix.size() from wrapping below zero.
  return text.size() >= suffix.size() &&
         EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()),
                                 suffix);
}

std::string MaskControlBytes(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // The cast keeps bytes from 0x80 up, which are negative where char is signed, from passing the
    // below-0x20 test.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

std::string ShownText(std::string_view text, size_t limit) {
  // substr clamps `limit` to the text, so a text no longer than `limit` gets no "...".
  std::string shown = MaskControlBytes(text.substr(0, limit));
  if (text.size() > limit) shown += "...";
  return shown;
}

}  // namespace stats
