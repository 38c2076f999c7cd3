// Scoring of the whole log: band order, per-band tallies, totals.
#ifndef STATS_CONTEST_SCORING_H_
#define STATS_CONTEST_SCORING_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest_rules.h"
#include "contest/qso_table.h"

namespace stats {

// Every QSO is worth one point, and each multiplier ("NEW") of a band three
// more.
inline constexpr int32_t kPointsPerMultiplier = 3;
constexpr int32_t BandPoints(int32_t qsos, int32_t multipliers) {
  return kPointsPerMultiplier * multipliers + qsos;
}

// Counts one scored QSO in the result's mode columns of `tally` (a type
// with `cw`, `bpsk63` and `ssb` counters). BPSK62 is scored but has no
// column of its own.
template <typename Tally>
void CountInModeColumn(ContestMode mode, Tally* tally) {
  switch (mode) {
    case ContestMode::kCw: ++tally->cw; break;
    case ContestMode::kBpsk63: ++tally->bpsk63; break;
    case ContestMode::kSsb: ++tally->ssb; break;
    case ContestMode::kBpsk62: break;
  }
}

struct BandTally {
  std::string band;
  int32_t qsos = 0;    // QSOs of the band with a non-empty call
  int32_t points = 0;  // BandPoints(qsos, new_codes)
  int32_t new_codes = 0;  // distinct non-empty multiplier texts ("NEW")
  int32_t bpsk63 = 0;
  int32_t cw = 0;
  int32_t ssb = 0;
};

struct LogScore {
  std::vector<BandTally> bands;  // in band order
  // The table's band ids in that order. The band list keeps it: bands added
  // later go behind it, and the next sort starts from it.
  std::vector<uint32_t> band_order;
  int32_t qsos_total = 0;        // every stored record, empty calls included
  int32_t points_total = 0;
  int32_t new_total = 0;
  int32_t bpsk63_total = 0;
  int32_t cw_total = 0;
  int32_t ssb_total = 0;
  int32_t score() const { return points_total; }
};

// The table's band list in the contest's band order: each text is padded in
// front with "0" to 20 characters and the padded texts compare bytewise as
// unsigned characters, higher first, so 160 comes before 80 and "3.5"
// before "14". The result is exactly what an exchange sort over the list
// gives (for each i, for each later j: swap when entry i is below entry j),
// so bands whose padded texts tie ("80" and "080") land where its swaps put
// them.
std::vector<uint32_t> OrderedBands(const QsoTable& table);

// The same order for any band list: `list` holds band ids in list order,
// `text` gives each id's band text.
std::vector<uint32_t> OrderBandList(
    std::vector<uint32_t> list,
    const std::function<std::string_view(uint32_t)>& text);

// Tallies every band of the table afresh, in the order of OrderedBands.
LogScore ScoreLog(const QsoTable& table);

}  // namespace stats

#endif  // STATS_CONTEST_SCORING_H_
