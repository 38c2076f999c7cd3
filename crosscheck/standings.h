// The results by category: the logs of each CATEGORY-OPERATOR,
// CATEGORY-BAND and CATEGORY-POWER, as the logs state them, ranked by
// checked score.
#ifndef STATS_CROSSCHECK_STANDINGS_H_
#define STATS_CROSSCHECK_STANDINGS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "crosscheck/contest_logs.h"
#include "crosscheck/cross_checker.h"

namespace stats::crosscheck {

// What a category shows for a value a log does not state.
inline constexpr char kNotStated[] = "(not stated)";

struct Category {
  // The values as the logs state them (case and all), kNotStated for none.
  std::string op, band, power;
  // Checked logs by checked score, highest first; equal scores by call.
  std::vector<uint32_t> logs;
  // Place of each entry of `logs`: equal scores share a place (1, 2, 2, 4).
  std::vector<uint32_t> places;
};

struct Standings {
  // By operator, band and power text; a value not stated sorts last.
  std::vector<Category> categories;
  // By log: its category and its index in that category's `logs`;
  // kNoLine for a log not checked.
  std::vector<uint32_t> category_of, rank_of;

  // The points between a log's checked score and the nearer of its
  // neighbours in its category; kNoNeighbour when it stands alone.
  int64_t GapToNeighbour(const CheckResult& result, uint32_t log) const;
};

inline constexpr int64_t kNoNeighbour = INT64_C(1) << 40;

Standings RankByCategory(const ContestLogs& contest, const CheckResult& result);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_STANDINGS_H_
