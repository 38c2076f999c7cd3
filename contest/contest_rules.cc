// The contest's mode names and district codes.
#include "contest/contest_rules.h"

namespace stats {

// The matching index is cast straight to ContestMode, so kContestModeNames must list the names in
// the order of the enumerators. On no match `mode` is left as it was.
bool ParseContestMode(std::string_view name, ContestMode* mode) {
  for (size_t i = 0; i < kContestModeNames.size(); ++i) {
    if (name == kContestModeNames[i]) {
      *mode = static_cast<ContestMode>(i);
      return true;
    }
  }
  return false;
}

bool IsValidExchange(std::string_view exchange) {
  // The length test turns away anything that is not two bytes before the table is scanned.
  if (exchange.size() != 2) return false;
  for (std::string_view code : kDistrictCodes) {
    if (exchange == code) return true;
  }
  return false;
}

Admission AdmissionOf(bool is_contest_mode, std::string_view exch_sent,
                      std::string_view exch_rcvd) {
  // The mode is checked first, so a QSO outside a contest mode reports kNoContestMode even when
  // both exchanges are empty.
  if (!is_contest_mode) return Admission::kNoContestMode;
  if (exch_sent.empty() || exch_rcvd.empty()) return Admission::kNoExchange;
  return Admission::kAdmitted;
}

}  // namespace stats
