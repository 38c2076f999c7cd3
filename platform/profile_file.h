// Reading and updating the text of a Windows profile (INI) file in memory.
#ifndef STATS_PLATFORM_PROFILE_FILE_H_
#define STATS_PLATFORM_PROFILE_FILE_H_

#include <string>
#include <string_view>

namespace stats {

// The value of `key` in `section` of `file_text`, as GetPrivateProfileStringA
// reads it:
// - CR LF, CR and LF all end a line; a UTF-8 byte-order mark at the start is
//   skipped; a NUL byte ends the name or value it is in;
// - section and key names match without regard to ASCII case, after blanks
//   (blank, tab, VT, FF, ^Z) around them are trimmed, both in the file and
//   in the request;
// - only the first section of that name is searched, and its first key of
//   that name wins; a key line without "=" yields the default;
// - the value is trimmed, and one pair of surrounding quotes (" or ') is
//   dropped; the default loses its trailing blanks (keeping at least one
//   character) and is then handled like a value;
// - at most `buffer_size` - 1 characters come back (none when buffer_size is
//   0); when a quoted value exactly fills the buffer its last character is
//   lost as well, as on Windows.
std::string ProfileGetString(std::string_view file_text,
                             std::string_view section, std::string_view key,
                             std::string_view default_value,
                             size_t buffer_size);

// `file_text` with `key` in `section` set to `value`, as
// WritePrivateProfileStringA would leave it: the first key of that name in
// the first section of that name is rewritten in place as "Key=value" (the
// key spelled as in the file, the line end kept); a missing key is added
// after the section's last line that is not blank; a missing section is
// added at the end of the file as "[Section]\r\nKey=value\r\n". New lines end
// in CR LF, and a last line without a line end gets one first. Leading
// blanks of names and value are dropped. An unchanged value returns the text
// as it is. The rest of the file is kept byte for byte. (Windows keeps it
// too; Wine instead rewrites the whole file from what it read, without blank
// lines and with every line trimmed, which reads back the same.)
std::string ProfileSetString(std::string_view file_text,
                             std::string_view section, std::string_view key,
                             std::string_view value);

}  // namespace stats

#endif  // STATS_PLATFORM_PROFILE_FILE_H_
