// The cross-check in stages over flat arrays: pairs of logs that name each
// other, their clocks, the match by corrected time, the search for the
// station really worked behind an unconfirmed line, the codes each station
// sent, then verdicts, tours and scores.
#include "crosscheck/cross_checker.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "contest/contest_rules.h"
#include "contest/scoring.h"
#include "contest/tour_key.h"
#include "platform/parallel.h"

namespace stats::crosscheck {
namespace {

constexpr uint32_t kNone = UINT32_MAX;

// Two logs' lines of one QSO are at most this far apart once both clocks
// are corrected: each side writes the minute it logs, and the estimate of a
// clock is good to a minute.
constexpr int32_t kMatchWindow = kMatchWindowMinutes;
// Pairs of lines further apart than this say nothing of the clocks; it
// takes in logs kept in any local time.
constexpr int32_t kClockWindow = 15 * 60;
constexpr int kClockRounds = 4;
// A call is shown on a band at a time when the station's own log or two
// other logs have it there within this many minutes.
constexpr int32_t kActivityWindow = 30;
// A call without a log that at most this many logs have (the asking one
// too) may be a miscopy of a station shown nearby; more logs make it a
// station of its own.
constexpr uint32_t kWeakLogs = 3;

// Line states while matching.
enum Match : uint8_t {
  kUnmatched,
  kMatched,      // the other log holds it under the right calls
  kWorkedSide,   // the other side busted our call; the QSO stands
  kBusted,       // we busted the call; `other`/`correct_call` say whom
  kUnusable,     // no band, time, contest mode or call: never matched
};

// One line of a log that names a station that sent a log, keyed by the
// two stations, band and mode; side 0 is the lower station's log.
struct PairEntry {
  uint64_t pair;
  uint32_t band_mode_side;
  int32_t minute;
  uint32_t line;

  bool operator<(const PairEntry& o) const {
    if (pair != o.pair) return pair < o.pair;
    if (band_mode_side != o.band_mode_side)
      return band_mode_side < o.band_mode_side;
    if (minute != o.minute) return minute < o.minute;
    return line < o.line;
  }
};

// A line keyed by the call it logs, band, mode and corrected minute.
struct CallEntry {
  CallId call;
  uint16_t band_mode;
  int32_t minute;
  uint32_t line;

  bool operator<(const CallEntry& o) const {
    if (call != o.call) return call < o.call;
    if (band_mode != o.band_mode) return band_mode < o.band_mode;
    if (minute != o.minute) return minute < o.minute;
    return line < o.line;
  }
};

// Two lines that may be one QSO, `distance` minutes apart by corrected
// time. Taken closest first (then by line), each line at most once, so the
// pairing does not depend on the order the lines were found in.
struct LinePair {
  int32_t distance;
  uint32_t a, b;

  bool operator<(const LinePair& o) const {
    if (distance != o.distance) return distance < o.distance;
    if (a != o.a) return a < o.a;
    return b < o.b;
  }
};

struct ClockDiff {
  uint32_t log;
  uint32_t partner;
  int32_t diff;  // the log's minute minus the partner's, same QSO
};

// Sorts `v` by its operator<, given a bucket `key` (below `buckets`) that
// orders the entries first: a counting pass by the key, then small sorts.
template <typename T, typename Key>
void BucketSort(std::vector<T>* v, size_t buckets, Key key) {
  std::vector<uint32_t> start(buckets + 1, 0);
  for (const T& e : *v) ++start[key(e) + 1];
  for (size_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
  std::vector<T> sorted(v->size());
  {
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (const T& e : *v) sorted[next[key(e)]++] = e;
  }
  // The buckets sort apart from each other: two halves at once.
  auto sort_buckets = [&](size_t from, size_t to) {
    for (size_t b = from; b < to; ++b) {
      if (start[b + 1] - start[b] > 1) {
        std::sort(sorted.begin() + start[b], sorted.begin() + start[b + 1]);
      }
    }
  };
  const size_t middle = static_cast<size_t>(
      std::lower_bound(start.begin(), start.end() - 1,
                       static_cast<uint32_t>(v->size() / 2)) -
      start.begin());
  RunBoth([&] { sort_buckets(0, middle); },
          [&] { sort_buckets(middle, buckets); });
  v->swap(sorted);
}

uint64_t HashText(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

class Checker {
 public:
  Checker(const ContestLogs& contest, const CheckOptions& options)
      : c_(contest), options_(options) {}

  CheckResult Run() {
    Stage("matching QSOs");
    Setup();
    BuildPairs();
    Stage("estimating clocks");
    EstimateClocks();
    Stage("confirming QSOs");
    MatchByCorrectedTime();
    Stage("looking for busted calls");
    SearchBusts();
    SettleUnconfirmed();
    Stage("judging exchanges and tours");
    SettleStationCodes();
    AssignVerdicts();
    MarkDupes();
    Score();
    return std::move(result_);
  }

 private:
  void Stage(std::string_view what) {
    if (options_.progress) options_.progress(what);
  }

  int32_t Corrected(uint32_t i) const {
    return c_.lines[i].minute - offset_[log_of_[i]];
  }
  CallId StationOf(uint32_t i) const { return c_.logs[log_of_[i]].station; }
  // The QSO's minute by UTC: of two logs that hold it, the earlier corrected
  // minute, since a log writes the minute it logs, never one before the QSO.
  // A line that busted the call holds the same QSO as the worked station's
  // line beside it, so its time (and the period) is judged the same way.
  int32_t QsoMinute(uint32_t i) const {
    const uint32_t o = result_.other[i];
    const bool pair = (match_[i] == kMatched || match_[i] == kWorkedSide ||
                       match_[i] == kBusted) &&
                      o != kNoLine;
    return pair ? std::min(Corrected(i), Corrected(o)) : Corrected(i);
  }
  uint16_t BandMode(const QsoLine& q) const {
    return static_cast<uint16_t>(q.band * 4 + q.mode);
  }

  void Setup() {
    const size_t n = c_.lines.size();
    result_.verdict.assign(n, Verdict::kInvalid);
    result_.invalid_reason.assign(n, InvalidReason::kNone);
    result_.correct_call.assign(n, kNoCall);
    result_.correct_code.assign(n, kNoCode);
    result_.other.assign(n, kNoLine);
    result_.bust_candidates.assign(n, 0);
    result_.logs.assign(c_.logs.size(), LogResult{});
    log_of_.assign(n, kNone);
    match_.assign(n, kUnusable);
    offset_.assign(c_.logs.size(), 0);
    log_of_station_.assign(c_.calls.size(), kNone);
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      const LogEntry& log = c_.logs[l];
      if (!log.refused_for.empty()) continue;
      result_.logs[l].checked = true;
      log_of_station_[log.station] = l;
      for (uint32_t i = log.first; i < log.first + log.count; ++i) {
        log_of_[i] = l;
        const QsoLine& q = c_.lines[i];
        if (q.flags == 0 && q.mode < kModeGroups && q.minute != kNoMinute &&
            q.band != kNoBand && q.call != kNoCall) {
          match_[i] = kUnmatched;
        }
      }
    }
  }

  // Every usable line whose call sent a log other than its own, grouped by
  // the two stations, band and mode.
  void BuildPairs() {
    pairs_.reserve(c_.lines.size());
    for (uint32_t i = 0; i < c_.lines.size(); ++i) {
      if (match_[i] != kUnmatched) continue;
      const QsoLine& q = c_.lines[i];
      const uint32_t other_log = log_of_station_[q.call];
      if (other_log == kNone || other_log == log_of_[i]) continue;
      const CallId me = StationOf(i);
      const CallId lo = std::min(me, q.call), hi = std::max(me, q.call);
      pairs_.push_back(PairEntry{(uint64_t{lo} << 32) | hi,
                                 (uint32_t{BandMode(q)} << 1) | (me == lo ? 0u : 1u),
                                 q.minute, i});
    }
    // Grouped by the lower station first (a counting sort), then each
    // station's few hundred entries sorted in cache.
    BucketSort(&pairs_, c_.calls.size(),
               [](const PairEntry& e) { return static_cast<size_t>(e.pair >> 32); });
  }

  // Calls `visit(a_begin, a_end, b_begin, b_end)` for each group of one
  // station pair, band and mode that has lines on both sides.
  template <typename Visit>
  void ForEachGroup(Visit visit) {
    size_t at = 0;
    while (at < pairs_.size()) {
      const uint64_t pair = pairs_[at].pair;
      const uint32_t band_mode = pairs_[at].band_mode_side >> 1;
      size_t end = at;
      while (end < pairs_.size() && pairs_[end].pair == pair &&
             (pairs_[end].band_mode_side >> 1) == band_mode) {
        ++end;
      }
      size_t split = at;
      while (split < end && (pairs_[split].band_mode_side & 1) == 0) ++split;
      if (split > at && split < end) visit(at, split, split, end);
      at = end;
    }
  }

  // Each log's clock error, from the minutes both logs give the QSOs they
  // share. The differences of one log against its partners cluster at its
  // error less theirs; partners' errors are taken out round by round, so
  // the errors end up relative to the clocks most logs keep (UTC). Lines
  // paired wrongly (re-works in other hours, busts) scatter and do not move
  // the cluster.
  void EstimateClocks() {
    std::vector<ClockDiff> diffs;
    ForEachGroup([&](size_t a0, size_t a1, size_t b0, size_t b1) {
      size_t low = b0;
      for (size_t a = a0; a < a1; ++a) {
        const int32_t ta = pairs_[a].minute;
        while (low < b1 && pairs_[low].minute < ta - kClockWindow) ++low;
        for (size_t b = low; b < b1 && pairs_[b].minute <= ta + kClockWindow;
             ++b) {
          const uint32_t la = log_of_[pairs_[a].line];
          const uint32_t lb = log_of_[pairs_[b].line];
          const int32_t d = ta - pairs_[b].minute;
          diffs.push_back(ClockDiff{la, lb, d});
          diffs.push_back(ClockDiff{lb, la, -d});
        }
      }
    });
    // Counting sort by log.
    std::vector<uint32_t> start(c_.logs.size() + 1, 0);
    for (const ClockDiff& d : diffs) ++start[d.log + 1];
    for (size_t l = 0; l < c_.logs.size(); ++l) start[l + 1] += start[l];
    std::vector<ClockDiff> by_log(diffs.size());
    {
      std::vector<uint32_t> next(start.begin(), start.end() - 1);
      for (const ClockDiff& d : diffs) by_log[next[d.log]++] = d;
    }
    diffs.clear();
    diffs.shrink_to_fit();

    // A histogram over every possible difference, cleared after each log.
    const int32_t span = 2 * (kClockWindow + kClockWindow) + 3;
    const int32_t zero = span / 2;
    std::vector<uint32_t> histogram(static_cast<size_t>(span), 0);
    std::vector<int32_t> touched;
    // Each log in turn takes the latest estimates of its partners, so the
    // rounds settle instead of swinging between two readings.
    for (int round = 0; round < kClockRounds; ++round) {
      for (uint32_t l = 0; l < c_.logs.size(); ++l) {
        if (start[l] == start[l + 1]) continue;
        touched.clear();
        for (uint32_t k = start[l]; k < start[l + 1]; ++k) {
          const int32_t v = by_log[k].diff + offset_[by_log[k].partner];
          const int32_t slot = v + zero;
          if (slot < 1 || slot >= span - 1) continue;
          if (histogram[slot]++ == 0) touched.push_back(v);
        }
        // The densest three minutes; ties go to the smaller error.
        int32_t best = 0;
        uint32_t best_count = 0;
        for (int32_t v : touched) {
          for (int32_t center = v - 1; center <= v + 1; ++center) {
            const int32_t s = center + zero;
            if (s < 1 || s >= span - 1) continue;
            const uint32_t count =
                histogram[s - 1] + histogram[s] + histogram[s + 1];
            if (count > best_count ||
                (count == best_count && std::abs(center) < std::abs(best))) {
              best = center;
              best_count = count;
            }
          }
        }
        // The median inside that window: each side writes the minute it
        // logs, so a shared QSO differs by -1, 0 or +1 around the error.
        int32_t estimate = 0;
        if (best_count > 0) {
          const uint32_t below = histogram[best - 1 + zero];
          const uint32_t at = histogram[best + zero];
          const uint32_t middle = (best_count - 1) / 2;
          estimate = middle < below ? best - 1
                     : middle < below + at ? best
                                           : best + 1;
        }
        // One shared QSO is too little to move a clock.
        if (best_count < 2) estimate = 0;
        offset_[l] = estimate;
        result_.logs[l].clock_support = best_count;
        for (int32_t v : touched) histogram[v + zero] = 0;
      }
    }
    // The rounds agree on differences only; UTC is the clock most logs keep.
    std::vector<int32_t> supported;
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      if (result_.logs[l].clock_support >= 2) supported.push_back(offset_[l]);
    }
    const int32_t consensus = MostCommon(&supported);
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      if (result_.logs[l].clock_support < 2) {
        offset_[l] = 0;
        result_.logs[l].clock_support = 0;
      } else {
        offset_[l] -= consensus;
      }
      result_.logs[l].clock_offset = offset_[l];
    }
  }

  // The value most of `values` hold (the one nearest zero on a tie); 0 for
  // none. Sorts `values`.
  static int32_t MostCommon(std::vector<int32_t>* values) {
    std::sort(values->begin(), values->end());
    int32_t best = 0;
    size_t best_count = 0;
    for (size_t at = 0; at < values->size();) {
      size_t end = at;
      while (end < values->size() && (*values)[end] == (*values)[at]) ++end;
      const int32_t v = (*values)[at];
      if (end - at > best_count ||
          (end - at == best_count && std::abs(v) < std::abs(best))) {
        best = v;
        best_count = end - at;
      }
      at = end;
    }
    return best;
  }

  // Within each group, lines of the two sides are paired by corrected time,
  // the closest first.
  void MatchByCorrectedTime() {
    std::vector<LinePair> candidates;
    ForEachGroup([&](size_t a0, size_t a1, size_t b0, size_t b1) {
      candidates.clear();
      size_t low = b0;
      for (size_t a = a0; a < a1; ++a) {
        const uint32_t la = pairs_[a].line;
        const int32_t ta = Corrected(la);
        while (low < b1 && Corrected(pairs_[low].line) < ta - kMatchWindow) {
          ++low;
        }
        for (size_t b = low; b < b1; ++b) {
          const int32_t tb = Corrected(pairs_[b].line);
          if (tb > ta + kMatchWindow) break;
          candidates.push_back(
              LinePair{std::abs(ta - tb), la, pairs_[b].line});
        }
      }
      if (candidates.size() > 1) std::sort(candidates.begin(), candidates.end());
      for (const LinePair& k : candidates) {
        if (match_[k.a] != kUnmatched || match_[k.b] != kUnmatched) continue;
        match_[k.a] = match_[k.b] = kMatched;
        result_.other[k.a] = k.b;
        result_.other[k.b] = k.a;
      }
    });
    pairs_.clear();
    pairs_.shrink_to_fit();
  }

  // An unconfirmed line of ours, logged as C, and an unconfirmed line of
  // station D that logs us rightly, same band and mode, same corrected
  // minute give or take, with D one slip away from C: we busted D's call,
  // and D's line stands.
  void SearchBusts() {
    std::vector<CallEntry> waiting;
    for (uint32_t i = 0; i < c_.lines.size(); ++i) {
      if (match_[i] != kUnmatched) continue;
      waiting.push_back(
          CallEntry{c_.lines[i].call, BandMode(c_.lines[i]), Corrected(i), i});
    }
    // By call first (a counting pass), then each call's few entries.
    BucketSort(&waiting, c_.calls.size(),
               [](const CallEntry& e) { return static_cast<size_t>(e.call); });
    // a: our busted line, b: the worked station's line.
    std::vector<LinePair> candidates;
    for (const CallEntry& mine : waiting) {
      const CallId me = StationOf(mine.line);
      const CallId logged = mine.call;
      const std::string_view logged_text = c_.calls.Text(logged);
      const CallEntry from{me, mine.band_mode, mine.minute - kMatchWindow, 0};
      for (auto it = std::lower_bound(waiting.begin(), waiting.end(), from);
           it != waiting.end() && it->call == me &&
           it->band_mode == mine.band_mode &&
           it->minute <= mine.minute + kMatchWindow;
           ++it) {
        const CallId them = StationOf(it->line);
        if (them == logged || them == me) continue;
        if (!CallsAreClose(c_.calls.Text(them), logged_text)) continue;
        candidates.push_back(LinePair{std::abs(it->minute - mine.minute),
                                      mine.line, it->line});
      }
    }
    std::sort(candidates.begin(), candidates.end());
    for (const LinePair& k : candidates) {
      if (match_[k.a] != kUnmatched || match_[k.b] != kUnmatched) continue;
      match_[k.a] = kBusted;
      match_[k.b] = kWorkedSide;
      result_.other[k.a] = k.b;
      result_.other[k.b] = k.a;
      result_.correct_call[k.a] = StationOf(k.b);
    }
    // For a person to weigh a bust: how many stations could have been the
    // one worked (a station's repeat lines count once).
    std::sort(candidates.begin(), candidates.end(),
              [&](const LinePair& x, const LinePair& y) {
                if (x.a != y.a) return x.a < y.a;
                return StationOf(x.b) < StationOf(y.b);
              });
    for (size_t at = 0; at < candidates.size(); ++at) {
      const uint32_t ours = candidates[at].a;
      if (match_[ours] != kBusted) continue;
      if (at > 0 && candidates[at - 1].a == ours &&
          StationOf(candidates[at - 1].b) == StationOf(candidates[at].b)) {
        continue;
      }
      uint8_t& count = result_.bust_candidates[ours];
      if (count < UINT8_MAX) ++count;
    }
  }

  // The rest is NIL when the station sent a log; otherwise NOLOG when other
  // logs have the call, else UNIQUE. A call without a log that few logs
  // have, one slip from a station the logs show on that band at that time,
  // is that station's call miscopied.
  void SettleUnconfirmed() {
    // Every usable line that logs a call without a log, by that call: who
    // else has the call, and where.
    activity_.clear();
    for (uint32_t i = 0; i < c_.lines.size(); ++i) {
      if (match_[i] == kUnusable) continue;
      if (log_of_station_[c_.lines[i].call] != kNone) continue;
      activity_.push_back(
          CallEntry{c_.lines[i].call, c_.lines[i].band, Corrected(i), i});
    }
    BucketSort(&activity_, c_.calls.size(),
               [](const CallEntry& e) { return static_cast<size_t>(e.call); });
    unconfirmed_.assign(c_.lines.size(), kUnconfirmedNone);
    logs_with_call_.assign(c_.calls.size(), kNotCounted);
    std::vector<uint32_t> weak;
    for (uint32_t i = 0; i < c_.lines.size(); ++i) {
      if (match_[i] != kUnmatched) continue;
      const CallId call = c_.lines[i].call;
      if (log_of_station_[call] != kNone) {
        unconfirmed_[i] = kUnconfirmedNil;
        continue;
      }
      // Counted once per call: many lines log the same call.
      if (logs_with_call_[call] == kNotCounted) {
        logs_with_call_[call] =
            static_cast<uint8_t>(LogsWithCall(call, kWeakLogs + 1));
      }
      const uint32_t logs = logs_with_call_[call];
      unconfirmed_[i] = logs > 1 ? kUnconfirmedNolog : kUnconfirmedUnique;
      if (logs <= kWeakLogs) weak.push_back(i);
    }
    if (weak.empty()) return;
    BuildKnownCalls();
    for (uint32_t i : weak) {
      const CallId worked = BestShownNeighbour(i);
      if (worked == kNoCall) continue;
      match_[i] = kBusted;
      result_.correct_call[i] = worked;
    }
  }

  // The number of distinct logs that have `call` on a usable line, counted
  // up to `limit`.
  uint32_t LogsWithCall(CallId call, uint32_t limit) const {
    std::array<uint32_t, 8> seen;
    uint32_t count = 0;
    auto it = std::lower_bound(activity_.begin(), activity_.end(),
                               CallEntry{call, 0, INT32_MIN, 0});
    for (; it != activity_.end() && it->call == call && count < limit; ++it) {
      const uint32_t l = log_of_[it->line];
      if (std::find(seen.begin(), seen.begin() + count, l) ==
          seen.begin() + count) {
        seen[count++] = l;
      }
    }
    return count;
  }

  // The calls a unique call may be a slip of: stations that sent a log and
  // calls two or more logs have. Indexed by the call with one character
  // dropped (and whole), so two calls one slip apart share a key.
  void BuildKnownCalls() {
    std::vector<uint32_t> logs_with(c_.calls.size(), 0);
    std::vector<uint32_t> last_log(c_.calls.size(), kNone);
    for (const CallEntry& e : activity_) {
      if (last_log[e.call] == kNone ||
          (last_log[e.call] != log_of_[e.line] && logs_with[e.call] < 2)) {
        // Counts distinct logs up to two; entries of a call are contiguous
        // but not by log, so a third entry of the first log may count again:
        // harmless, the count only gates the index.
        last_log[e.call] = log_of_[e.line];
        ++logs_with[e.call];
      }
    }
    std::string variant;
    for (CallId id = 0; id < c_.calls.size(); ++id) {
      if (log_of_station_[id] == kNone && logs_with[id] < 2) continue;
      const std::string_view text = c_.calls.Text(id);
      known_.emplace_back(HashText(text), id);
      for (size_t k = 0; k < text.size(); ++k) {
        variant.assign(text.substr(0, k));
        variant.append(text.substr(k + 1));
        known_.emplace_back(HashText(variant), id);
      }
    }
    std::sort(known_.begin(), known_.end());
  }

  // The station shown on the line's band near its time whose call is one
  // slip from the call logged; the best shown of several, or kNoCall.
  CallId BestShownNeighbour(uint32_t i) {
    const QsoLine& q = c_.lines[i];
    const std::string_view text = c_.calls.Text(q.call);
    neighbours_.clear();
    std::string variant;
    auto look = [&](std::string_view key) {
      const uint64_t h = HashText(key);
      for (auto it = std::lower_bound(known_.begin(), known_.end(),
                                      std::make_pair(h, CallId{0}));
           it != known_.end() && it->first == h; ++it) {
        neighbours_.push_back(it->second);
      }
    };
    look(text);
    for (size_t k = 0; k < text.size(); ++k) {
      variant.assign(text.substr(0, k));
      variant.append(text.substr(k + 1));
      look(variant);
    }
    std::sort(neighbours_.begin(), neighbours_.end());
    neighbours_.erase(std::unique(neighbours_.begin(), neighbours_.end()),
                      neighbours_.end());
    const int32_t t = Corrected(i);
    const CallId me = StationOf(i);
    CallId best = kNoCall;
    uint32_t best_shown = 0, strong = 0;
    for (CallId d : neighbours_) {
      if (d == q.call || d == me) continue;
      if (!CallsAreClose(c_.calls.Text(d), text)) continue;
      const uint32_t shown = TimesShown(d, q.band, t, log_of_[i]);
      if (shown >= 2) ++strong;
      if (shown > best_shown) {
        best = d;
        best_shown = shown;
      }
    }
    result_.bust_candidates[i] =
        static_cast<uint8_t>(std::min<uint32_t>(strong, UINT8_MAX));
    return best_shown >= 2 ? best : kNoCall;
  }

  // How strongly the logs show `call` on `band` within the activity window
  // of `t`: for a station that sent a log, 2 when its log works that band
  // then, else 0; for another call, the number of other logs that have it
  // there (counted up to 2).
  uint32_t TimesShown(CallId call, uint8_t band, int32_t t,
                      uint32_t asking_log) const {
    const uint32_t own = log_of_station_[call];
    if (own != kNone) {
      const LogEntry& log = c_.logs[own];
      for (uint32_t k = log.first; k < log.first + log.count; ++k) {
        if (match_[k] == kUnusable || c_.lines[k].band != band) continue;
        if (std::abs(Corrected(k) - t) <= kActivityWindow) return 2;
      }
      return 0;
    }
    uint32_t first_log = kNone;
    const CallEntry from{call, band, t - kActivityWindow, 0};
    for (auto it = std::lower_bound(activity_.begin(), activity_.end(), from);
         it != activity_.end() && it->call == call && it->band_mode == band &&
         it->minute <= t + kActivityWindow;
         ++it) {
      const uint32_t l = log_of_[it->line];
      if (l == asking_log || l == first_log) continue;
      if (first_log != kNone) return 2;
      first_log = l;
    }
    return first_log == kNone ? 0 : 1;
  }

  // A station's code: what its own log sends in nearly every line; for a
  // station without a log (or whose sent column is empty), what most of
  // those who worked it received.
  void SettleStationCodes() {
    result_.station_code.assign(c_.calls.size(), kNoCode);
    std::array<uint32_t, 35> counts;
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      const LogEntry& log = c_.logs[l];
      if (!result_.logs[l].checked) continue;
      counts.fill(0);
      for (uint32_t i = log.first; i < log.first + log.count; ++i) {
        if (c_.lines[i].sent < 35) ++counts[c_.lines[i].sent];
      }
      result_.station_code[log.station] = MostCounted(counts);
    }
    std::vector<std::pair<CallId, uint8_t>> received;
    for (uint32_t i = 0; i < c_.lines.size(); ++i) {
      // Lines whose worked station sent no log: what they received.
      const bool heard = match_[i] == kMatched || match_[i] == kWorkedSide ||
                         match_[i] == kBusted ||
                         (match_[i] == kUnmatched &&
                          unconfirmed_[i] != kUnconfirmedNil);
      if (!heard) continue;
      const CallId worked = WorkedStation(i);
      if (worked == kNoCall || result_.station_code[worked] != kNoCode) {
        continue;
      }
      if (c_.lines[i].rcvd < 35) received.emplace_back(worked, c_.lines[i].rcvd);
    }
    BucketSort(&received, c_.calls.size(),
               [](const std::pair<CallId, uint8_t>& e) {
                 return static_cast<size_t>(e.first);
               });
    for (size_t at = 0; at < received.size();) {
      counts.fill(0);
      size_t end = at;
      while (end < received.size() && received[end].first == received[at].first) {
        ++counts[received[end].second];
        ++end;
      }
      result_.station_code[received[at].first] = MostCounted(counts);
      at = end;
    }
  }

  static uint8_t MostCounted(const std::array<uint32_t, 35>& counts) {
    uint8_t best = kNoCode;
    uint32_t best_count = 0;
    for (uint8_t k = 0; k < 35; ++k) {
      if (counts[k] > best_count) {
        best = k;
        best_count = counts[k];
      }
    }
    return best;
  }

  CallId WorkedStation(uint32_t i) const {
    return match_[i] == kBusted ? result_.correct_call[i] : c_.lines[i].call;
  }

  void AssignVerdicts() {
    // Every line judged here is kept by MarkDupes too: its minute is read
    // once from the two logs' lines.
    qso_minute_.assign(c_.lines.size(), kNoMinute);
    // Each line is judged alone: two halves of the lines at once.
    const uint32_t lines = static_cast<uint32_t>(c_.lines.size());
    RunBoth([&] { AssignVerdicts(0, lines / 2); },
            [&] { AssignVerdicts(lines / 2, lines); });
  }

  // The verdicts of lines [from, to).
  void AssignVerdicts(uint32_t from, uint32_t to) {
    const bool has_start = options_.start != kNoMinute;
    const bool has_end = options_.end != kNoMinute;
    for (uint32_t i = from; i < to; ++i) {
      if (log_of_[i] == kNone) continue;
      const QsoLine& q = c_.lines[i];
      InvalidReason reason = InvalidReason::kNone;
      if (q.flags != 0 || q.minute == kNoMinute || q.band == kNoBand ||
          q.call == kNoCall) {
        reason = InvalidReason::kUnreadable;
      } else if (q.mode >= kModeGroups) {
        reason = InvalidReason::kMode;
      } else if (q.rcvd >= 35) {
        reason = InvalidReason::kCode;
      } else {
        const int32_t t = QsoMinute(i);
        qso_minute_[i] = t;
        if ((has_start && t < options_.start) || (has_end && t >= options_.end)) {
          reason = InvalidReason::kPeriod;
        }
      }
      result_.invalid_reason[i] = reason;
      if (reason != InvalidReason::kNone) {
        result_.verdict[i] = Verdict::kInvalid;
        result_.correct_call[i] = kNoCall;
        continue;
      }
      Verdict v;
      switch (match_[i]) {
        case kMatched:
        case kWorkedSide:
          v = Verdict::kOk;
          break;
        case kBusted:
          v = Verdict::kBustedCall;
          break;
        default:
          v = unconfirmed_[i] == kUnconfirmedNil     ? Verdict::kNil
              : unconfirmed_[i] == kUnconfirmedNolog ? Verdict::kNolog
                                                     : Verdict::kUnique;
      }
      if (v == Verdict::kOk || v == Verdict::kNolog || v == Verdict::kUnique) {
        const uint8_t code = result_.station_code[q.call];
        if (code < 35 && q.rcvd != code) {
          v = Verdict::kBustedExch;
          result_.correct_code[i] = code;
        }
      }
      result_.verdict[i] = v;
    }
  }

  // In each log, lines of one station, band and mode in one tour (by the
  // corrected time) in time order: after the first credited one, the rest
  // that are not invalid or busted calls are DUPE.
  // A line keyed by its station, band, mode and corrected minute: sorted,
  // each tour's lines stand together in time order.
  using TourKey = CallEntry;

  void MarkDupes() {
    // Each log is judged alone: two halves of the logs at once, each with
    // its keys reserved up front (no allocation on the second thread).
    uint32_t longest = 0, middle = 0;
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      longest = std::max(longest, c_.logs[l].count);
      if (c_.logs[l].first <= c_.lines.size() / 2) middle = l;
    }
    std::vector<TourKey> first_keys, second_keys;
    first_keys.reserve(longest);
    second_keys.reserve(longest);
    const uint32_t logs = static_cast<uint32_t>(c_.logs.size());
    RunBoth([&] { MarkDupes(0, middle, &first_keys); },
            [&] { MarkDupes(middle, logs, &second_keys); });
  }

  // The repeats in logs [from, to); `keys` has room for the longest log.
  void MarkDupes(uint32_t from, uint32_t to, std::vector<TourKey>* work) {
    std::vector<TourKey>& keys = *work;
    for (uint32_t l = from; l < to; ++l) {
      if (!result_.logs[l].checked) continue;
      const LogEntry& log = c_.logs[l];
      keys.clear();
      for (uint32_t i = log.first; i < log.first + log.count; ++i) {
        const Verdict v = result_.verdict[i];
        if (v == Verdict::kInvalid || v == Verdict::kBustedCall) continue;
        keys.push_back(TourKey{c_.lines[i].call, BandMode(c_.lines[i]),
                               qso_minute_[i], i});
      }
      std::sort(keys.begin(), keys.end());
      size_t at = 0;
      while (at < keys.size()) {
        const int64_t tour = TourHourOf(keys[at].minute);
        size_t end = at;
        bool credited = false;
        while (end < keys.size() && keys[end].call == keys[at].call &&
               keys[end].band_mode == keys[at].band_mode &&
               TourHourOf(keys[end].minute) == tour) {
          const uint32_t i = keys[end].line;
          if (credited) {
            result_.verdict[i] = Verdict::kDupe;
            result_.correct_code[i] = kNoCode;
          } else if (IsCredited(result_.verdict[i])) {
            credited = true;
          }
          ++end;
        }
        at = end;
      }
    }
  }

  void Score() {
    std::vector<uint64_t> codes(c_.band_names.size() + 1, 0);
    std::vector<int64_t> qsos(c_.band_names.size() + 1, 0);
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      LogResult& r = result_.logs[l];
      if (!r.checked) continue;
      std::fill(codes.begin(), codes.end(), 0);
      std::fill(qsos.begin(), qsos.end(), 0);
      const LogEntry& log = c_.logs[l];
      for (uint32_t i = log.first; i < log.first + log.count; ++i) {
        if (!IsCredited(result_.verdict[i])) continue;
        const QsoLine& q = c_.lines[i];
        ++qsos[q.band];
        codes[q.band] |= uint64_t{1} << q.rcvd;
      }
      for (size_t b = 0; b < codes.size(); ++b) {
        int32_t mults = 0;
        for (uint64_t m = codes[b]; m != 0; m &= m - 1) ++mults;
        r.credited += qsos[b];
        r.mults += mults;
        r.score += BandPoints(static_cast<int32_t>(qsos[b]), mults);
      }
    }
  }

  enum Unconfirmed : uint8_t {
    kUnconfirmedNone,
    kUnconfirmedNil,
    kUnconfirmedNolog,
    kUnconfirmedUnique,
  };

  const ContestLogs& c_;
  const CheckOptions& options_;
  CheckResult result_;
  std::vector<uint32_t> log_of_;          // by line
  std::vector<Match> match_;              // by line
  std::vector<Unconfirmed> unconfirmed_;  // by line
  std::vector<int32_t> offset_;           // by log
  std::vector<uint32_t> log_of_station_;  // by CallId
  std::vector<PairEntry> pairs_;
  std::vector<CallEntry> activity_;  // band_mode holds the band alone
  std::vector<std::pair<uint64_t, CallId>> known_;
  static constexpr uint8_t kNotCounted = UINT8_MAX;
  std::vector<uint8_t> logs_with_call_;  // by CallId: LogsWithCall, capped
  std::vector<int32_t> qso_minute_;       // by line: QsoMinute, once judged
  std::vector<CallId> neighbours_;
};

}  // namespace

std::string_view VerdictName(Verdict verdict) {
  static constexpr std::string_view kNames[] = {
      "OK", "NOLOG", "UNIQUE", "NIL", "BUSTED-CALL", "BUSTED-EXCH", "DUPE",
      "INVALID"};
  return kNames[static_cast<size_t>(verdict)];
}

bool IsCredited(Verdict verdict) {
  return verdict == Verdict::kOk || verdict == Verdict::kNolog ||
         verdict == Verdict::kUnique;
}

int32_t CheckResult::CorrectedMinute(const ContestLogs& contest, uint32_t line,
                                     uint32_t log) const {
  const int32_t minute = contest.lines[line].minute;
  if (minute == kNoMinute) return kNoMinute;
  return minute - logs[log].clock_offset;
}

CheckResult CheckContest(const ContestLogs& contest,
                         const CheckOptions& options) {
  Checker checker(contest, options);
  return checker.Run();
}

}  // namespace stats::crosscheck
