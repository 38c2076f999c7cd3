// The tour key of a finished log's QSO.
#include "contest/tour_key.h"

#include "base/ascii.h"

namespace stats {
namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;

// Each byte is mixed in with an xor and a multiply. The call is upper-cased first, so calls that
// SameTour finds equal also hash the same.
uint64_t HashBytes(uint64_t h, std::string_view text, bool fold_case) {
  for (char c : text) {
    h = (h ^ static_cast<unsigned char>(fold_case ? AsciiUpper(c) : c)) *
        kFnvPrime;
  }
  // The length too, so that "ab","c" differs from "a","bc".
  return (h ^ text.size()) * kFnvPrime;
}

}  // namespace

TourKey MakeTourKey(std::string_view call, std::string_view band,
                    ContestMode mode, int64_t utc_minute) {
  TourKey key;
  key.call = call;
  key.band = band;
  // BPSK62 is folded into BPSK63 here, so SameTour and TourHash see one PSK63 mode.
  key.mode = IsPsk63(mode) ? ContestMode::kBpsk63 : mode;
  key.hour = TourHourOf(utc_minute);
  return key;
}

bool SameTour(const TourKey& a, const TourKey& b) {
  return a.hour == b.hour && a.mode == b.mode && a.band == b.band &&
         EqualsIgnoringAsciiCase(a.call, b.call);
}

uint64_t TourHash(const TourKey& key) {
  uint64_t h = HashBytes(14695981039346656037ull, key.call, true);
  // The band is hashed without case folding, because SameTour compares band texts exactly.
  h = HashBytes(h, key.band, false);
  h = (h ^ static_cast<uint64_t>(key.mode)) * kFnvPrime;
  h = (h ^ static_cast<uint64_t>(key.hour)) * kFnvPrime;
  // The xor with the high bits spreads them into the low bits that hash tables index by.
  return h ^ (h >> 31);
}

}  // namespace stats
