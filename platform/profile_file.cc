// Profile-file text read and updated the way the Windows profile API does.
#include "platform/profile_file.h"

#include <vector>

#include "base/ascii.h"

namespace stats {
namespace {

// The blanks that the profile API trims around names and values; ^Z counts
// too, a relic of DOS files. Line ends separate lines and never reach here.
bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  return TrimAscii(text, IsProfileBlank);
}

// Section and key names are compared without regard to ASCII case only:
// Windows folds no other letters of the code page in these names either.
bool SameName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

// One line of the file. `begin`..`end` is the text, `next` the start of the
// following line (after its CR, LF or CR LF).
struct ProfileLine {
  enum Kind { kBlank, kSection, kKey, kOther };
  Kind kind = kBlank;
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // trimmed; only for a key with "="
  bool has_value = false;
};

// Names and values end at a NUL byte, as the strings the profile API keeps
// them in do; the line itself goes on to its line end.
std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// A UTF-8 byte-order mark at the start is not part of the first line.
size_t BodyStart(std::string_view text) {
  return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

std::vector<ProfileLine> SplitLines(std::string_view text) {
  std::vector<ProfileLine> lines;
  size_t pos = BodyStart(text);
  while (pos < text.size()) {
    ProfileLine line;
    line.begin = pos;
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    line.end = end;
    // CR LF, a lone CR and a lone LF each end one line.
    line.next = end;
    if (end < text.size()) {
      line.next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    }
    const std::string_view content = Trim(text.substr(pos, end - pos));
    if (content.empty()) {
      line.kind = ProfileLine::kBlank;
    } else if (content.front() == '[') {
      // A header runs to the last "]" of the line; without one the line
      // belongs to no section and names no key.
      const size_t close = content.rfind(']');
      if (close == std::string_view::npos) {
        line.kind = ProfileLine::kOther;
      } else {
        line.kind = ProfileLine::kSection;
        line.name = UpToNul(Trim(content.substr(1, close - 1)));
      }
    } else {
      line.kind = ProfileLine::kKey;
      const size_t equals = content.find('=');
      if (equals == std::string_view::npos) {
        line.name = UpToNul(content);
      } else {
        line.name = UpToNul(Trim(content.substr(0, equals)));
        line.value = UpToNul(Trim(content.substr(equals + 1)));
        line.has_value = true;
      }
    }
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

// Where a section's lines are: `header` is its header line (none for the
// lines before the first header, which form the nameless section), `first`
// and `last` the range of lines after it.
struct SectionSpan {
  bool found = false;
  size_t header = 0;
  size_t first = 0;
  size_t last = 0;  // one past the section's last line
};

// Only the first section of a name counts, as with the Windows calls: a
// second [Settings] further down is never read or written.
SectionSpan FindSection(const std::vector<ProfileLine>& lines,
                        std::string_view section) {
  SectionSpan span;
  size_t i = 0;
  if (section.empty()) {
    span.found = true;
    span.header = lines.size();
  } else {
    for (; i < lines.size(); ++i) {
      if (lines[i].kind == ProfileLine::kSection &&
          SameName(lines[i].name, section)) {
        span.found = true;
        span.header = i;
        ++i;
        break;
      }
    }
    if (!span.found) return span;
  }
  span.first = i;
  while (i < lines.size() && lines[i].kind != ProfileLine::kSection) ++i;
  span.last = i;
  return span;
}

// The first key of that name in the section, or `span.last`.
size_t FindKey(const std::vector<ProfileLine>& lines, const SectionSpan& span,
               std::string_view key) {
  for (size_t i = span.first; i < span.last; ++i) {
    if (lines[i].kind == ProfileLine::kKey && SameName(lines[i].name, key)) {
      return i;
    }
  }
  return span.last;
}

// Copies `value` into a buffer of `buffer_size` characters as the profile
// API does: one pair of surrounding quotes (" or ') is dropped, and at most
// buffer_size - 1 characters come back. The closing quote is dropped by
// removing the last copied character whenever the buffer could have held it,
// which on an exact fit costs a real character, as it does on Windows.
std::string CopyEntry(std::string_view value, size_t buffer_size) {
  if (buffer_size == 0) return std::string();
  bool quoted = false;
  if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    quoted = true;
    value.remove_prefix(1);
  }
  std::string copy(value.substr(0, buffer_size - 1));
  if (quoted && buffer_size >= value.size() && !copy.empty()) copy.pop_back();
  return copy;
}

// A default loses its trailing blanks (tabs stay), but never its first
// character.
std::string_view TrimDefault(std::string_view default_value) {
  while (default_value.size() > 1 && default_value.back() == ' ') {
    default_value.remove_suffix(1);
  }
  return default_value;
}

}  // namespace

std::string ProfileGetString(std::string_view file_text,
                             std::string_view section, std::string_view key,
                             std::string_view default_value,
                             size_t buffer_size) {
  const std::vector<ProfileLine> lines = SplitLines(file_text);
  const SectionSpan span = FindSection(lines, Trim(section));
  if (span.found) {
    const size_t found = FindKey(lines, span, Trim(key));
    if (found != span.last && lines[found].has_value) {
      return CopyEntry(lines[found].value, buffer_size);
    }
  }
  return CopyEntry(TrimDefault(default_value), buffer_size);
}

std::string ProfileSetString(std::string_view file_text,
                             std::string_view section, std::string_view key,
                             std::string_view value) {
  // Windows stores names and values without their leading blanks; the
  // trailing ones of a value are kept, though a read trims them.
  value = TrimLeft(value);
  const std::string_view new_section = TrimLeft(section);
  const std::string_view new_key = TrimLeft(key);

  const std::string_view text = file_text;
  const std::vector<ProfileLine> lines = SplitLines(text);
  const SectionSpan span = FindSection(lines, Trim(section));
  std::string result;
  result.reserve(text.size() + section.size() + key.size() + value.size() + 8);

  if (!span.found) {
    result.assign(text);
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') {
      result += "\r\n";
    }
    result += '[';
    result.append(new_section);
    result += "]\r\n";
    result.append(new_key);
    result += '=';
    result.append(value);
    result += "\r\n";
    return result;
  }

  const size_t found = FindKey(lines, span, Trim(key));
  if (found != span.last) {
    const ProfileLine& line = lines[found];
    // An unchanged value leaves the file alone, as Windows does.
    if (line.has_value && line.value == value) return std::string(text);
    result.assign(text.substr(0, line.begin));
    result.append(line.name);
    result += '=';
    result.append(value);
    result.append(text.substr(line.end));
    return result;
  }

  // A new key goes after the last line of the section that is not blank, so
  // blank lines before the next section stay where they were.
  size_t after = span.first;
  for (size_t i = span.first; i < span.last; ++i) {
    if (lines[i].kind != ProfileLine::kBlank) after = i + 1;
  }
  size_t insert_at;
  bool needs_line_end = false;
  if (after > span.first) {
    insert_at = lines[after - 1].next;
    needs_line_end = lines[after - 1].next == lines[after - 1].end;
  } else if (span.header < lines.size()) {
    insert_at = lines[span.header].next;
    needs_line_end = lines[span.header].next == lines[span.header].end;
  } else {
    insert_at = BodyStart(text);  // the nameless section, still empty
  }
  result.assign(text.substr(0, insert_at));
  if (needs_line_end) result += "\r\n";
  result.append(new_key);
  result += '=';
  result.append(value);
  result += "\r\n";
  result.append(text.substr(insert_at));
  return result;
}

}  // namespace stats
