// The mode panel's pure decisions: host class match, PSK63 macros, twips.
#include "panel_rules.h"

namespace modepad {

bool IsHostWindowClass(std::string_view class_name) {
  return class_name.size() >= kHostClassPrefixLength &&
         class_name.compare(0, kHostClassPrefixLength, kHostClassPrefix) == 0;
}

std::vector<const char*> Psk63Macros(std::string_view host_mode) {
  if (host_mode == kPskModeName) return {kMacroBaudrate63};
  return {kMacroBpsk31, kMacroBaudrate63};
}

int TwipsToPixels(int twips, int dots_per_inch) {
  const long long scaled = static_cast<long long>(twips) * dots_per_inch;
  return static_cast<int>((scaled + 720) / 1440);
}

}  // namespace modepad
