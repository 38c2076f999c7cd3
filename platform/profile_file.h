// Reading and updating the text of a Windows profile (INI) file in memory.
#ifndef STATS_PLATFORM_PROFILE_FILE_H_
#define STATS_PLATFORM_PROFILE_FILE_H_

#include <string>
#include <string_view>

namespace stats {

// The value of `key` in `section` of `file_text`, as the Windows profile
// API reads it: names match without regard to case, blanks around names
// and values are trimmed, the first matching key wins. A missing section or
// key yields `default_value`. At most `buffer_size` - 1 characters come
// back (none when buffer_size is 0).
std::string ProfileGetString(std::string_view file_text,
                             std::string_view section, std::string_view key,
                             std::string_view default_value,
                             size_t buffer_size);

// `file_text` with `key` in `section` set to `value`: an existing key is
// updated in place and the rest of the file kept; a missing key is added at
// the end of its section; a missing section is added at the end of the file.
std::string ProfileSetString(std::string_view file_text,
                             std::string_view section, std::string_view key,
                             std::string_view value);

}  // namespace stats

#endif  // STATS_PLATFORM_PROFILE_FILE_H_
