// Placeholder until the settings file lands.
#include "cabrillo/station_settings.h"

namespace stats {

int EditCabrilloHeader(Platform*, StationSettings*, std::string_view) {
  return 0;
}

std::string ReplaceAll(std::string_view text, std::string_view,
                       std::string_view, size_t* replacements) {
  if (replacements) *replacements = 0;
  return std::string(text);
}

}  // namespace stats
