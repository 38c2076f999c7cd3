// The tour rule read after the fact, from a finished log: which QSOs share
// a tour (call, band, mode and clock hour of UTC).
#ifndef STATS_CONTEST_TOUR_KEY_H_
#define STATS_CONTEST_TOUR_KEY_H_

#include <cstdint>
#include <string_view>

#include "contest/contest_rules.h"

namespace stats {

// The clock hour of UTC of a moment given in minutes since 1970-01-01
// 00:00 UTC, counted in hours since then (floor, also before 1970).
constexpr int64_t TourHourOf(int64_t utc_minute) {
  return utc_minute >= 0 ? utc_minute / 60 : -((-utc_minute + 59) / 60);
}

// One QSO's tour. The texts are views the caller keeps alive.
//
// Two readings of one rule. The plug-in's typed-call check (QsoTable::
// HasQsoInHour) keys on the host's exact mode, because it looks up the
// records the host handed in under the mode name the host hands with the
// typed call, and the host names a PSK63 QSO "BPSK63" or "BPSK62" alike
// depending on its settings. Looking back at a finished log, a station is
// worked once per tour in each mode on the air, and BPSK62 and BPSK63 are
// the one PSK63 mode there; so this key counts them as one. The call is
// compared without regard to case: "qq9zzz" is the station QQ9ZZZ.
struct TourKey {
  std::string_view call;
  std::string_view band;  // the host's band text
  ContestMode mode = ContestMode::kCw;  // BPSK62 already read as BPSK63
  int64_t hour = 0;       // TourHourOf the QSO's moment
};

// REQUIRES: `utc_minute` is the QSO's moment (a valid date-time).
TourKey MakeTourKey(std::string_view call, std::string_view band,
                    ContestMode mode, int64_t utc_minute);

// True iff both are one tour: the same hour, band and mode, and calls
// equal after ASCII upper-casing.
bool SameTour(const TourKey& a, const TourKey& b);

// A hash that agrees with SameTour.
uint64_t TourHash(const TourKey& key);

}  // namespace stats

#endif  // STATS_CONTEST_TOUR_KEY_H_
