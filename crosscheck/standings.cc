// Ranking the checked logs within their categories.
#include "crosscheck/standings.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace stats::crosscheck {
namespace {

// A stated value sorts before "(not stated)", then by its bytes.
struct CategoryKey {
  // (empty, value) pairs sort a stated value before an empty one, because false < true. So "LOW"
  // comes before "".
  std::string op, band, power;
  bool operator<(const CategoryKey& o) const {
    auto key = [](const std::string& v) {
      return std::make_pair(v.empty(), v);
    };
    return std::make_tuple(key(op), key(band), key(power)) <
           std::make_tuple(key(o.op), key(o.band), key(o.power));
  }
};

std::string Stated(const std::string& value) {
  return value.empty() ? std::string(kNotStated) : value;
}

}  // namespace

// Checked logs are grouped by category in key order. Within a group they are sorted by score
// descending, then by station call, then by log index. Equal scores share the first one's place:
// 8, 4, 0, 0 give places 1, 2, 3, 3. rank_of holds the position, not the place. Unchecked logs
// stay kNoLine.
Standings RankByCategory(const ContestLogs& contest,
                         const CheckResult& result) {
  std::map<CategoryKey, std::vector<uint32_t>> grouped;
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    if (!result.logs[l].checked) continue;
    const LogEntry& log = contest.logs[l];
    grouped[CategoryKey{log.category_operator, log.category_band,
                        log.category_power}]
        .push_back(l);
  }
  Standings s;
  s.category_of.assign(contest.logs.size(), kNoLine);
  s.rank_of.assign(contest.logs.size(), kNoLine);
  for (auto& [key, logs] : grouped) {
    std::sort(logs.begin(), logs.end(), [&](uint32_t a, uint32_t b) {
      if (result.logs[a].score != result.logs[b].score) {
        return result.logs[a].score > result.logs[b].score;
      }
      const std::string_view ca = contest.calls.Text(contest.logs[a].station);
      const std::string_view cb = contest.calls.Text(contest.logs[b].station);
      return ca != cb ? ca < cb : a < b;
    });
    Category c{Stated(key.op), Stated(key.band), Stated(key.power),
               std::move(logs), {}};
    for (uint32_t k = 0; k < c.logs.size(); ++k) {
      const bool tied = k > 0 && result.logs[c.logs[k]].score ==
                                     result.logs[c.logs[k - 1]].score;
      c.places.push_back(tied ? c.places.back() : k + 1);
      s.category_of[c.logs[k]] = static_cast<uint32_t>(s.categories.size());
      s.rank_of[c.logs[k]] = k;
    }
    s.categories.push_back(std::move(c));
  }
  return s;
}

// The gap is the smaller distance to the log above or below. QQ1AAA's 4 between 8 and 0 gives 4. A
// log that is alone or unchecked gives kNoNeighbour.
int64_t Standings::GapToNeighbour(const CheckResult& result,
                                  uint32_t log) const {
  if (category_of[log] == kNoLine) return kNoNeighbour;
  const std::vector<uint32_t>& logs = categories[category_of[log]].logs;
  const uint32_t k = rank_of[log];
  const int64_t score = result.logs[log].score;
  int64_t gap = kNoNeighbour;
  if (k > 0) gap = std::min(gap, result.logs[logs[k - 1]].score - score);
  if (k + 1 < logs.size()) {
    gap = std::min(gap, score - result.logs[logs[k + 1]].score);
  }
  return gap;
}

}  // namespace stats::crosscheck
