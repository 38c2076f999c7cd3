// Placeholder until the profile file lands.
#include "platform/profile_file.h"

namespace stats {

std::string ProfileGetString(std::string_view, std::string_view,
                             std::string_view, std::string_view default_value,
                             size_t) {
  return std::string(default_value);
}

std::string ProfileSetString(std::string_view file_text, std::string_view,
                             std::string_view, std::string_view) {
  return std::string(file_text);
}

}  // namespace stats
