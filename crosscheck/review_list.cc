// Finding and ordering the lines for a person to decide.
#include "crosscheck/review_list.h"

#include <algorithm>
#include <cstdlib>

#include "base/ascii.h"

namespace stats::crosscheck {
namespace {

// How far apart a NIL and a line of the other log may lie, by corrected
// time, to be a near miss rather than another QSO.
constexpr int32_t kNearMissMinutes = 15;

// Floor division, so a negative minute falls in the hour before zero: -1 gives (-1 - 59) / 60 =
// -1, where plain division would give 0. 59 gives 0 and 60 gives 1.
int32_t HourOf(int32_t minute) {
  return minute >= 0 ? minute / 60 : (minute - 59) / 60;
}

// A missing call is shown as "?". Any other call goes through ShownText with a limit of 20.
std::string Call(const ContestLogs& contest, CallId id) {
  return id == kNoCall ? std::string("?")
                       : ShownText(contest.calls.Text(id), 20);
}

// Rounds half up to a whole percent. For example, 0.667 gives 66.7 + 0.5 = 67.2, which truncates
// to "67%".
std::string Percent(double share) {
  return std::to_string(static_cast<int>(share * 100 + 0.5)) + "%";
}

// Reasons collect per line in why_: first Busts, Clock and NearMisses for each checked log, then
// Faulty across all logs. Collect then moves the strings into ReviewLines, so it must come last
// and be called only once.
class Finder {
 public:
  // log_of_station_ maps a station's call to its checked log. Stations without a checked log stay
  // kNoLine, so NearMisses skips them. If two checked logs share a station, the later one wins.
  Finder(const ContestLogs& contest, const CheckResult& result)
      : c_(contest),
        r_(result),
        why_(contest.lines.size()),
        log_of_station_(contest.calls.size(), kNoLine) {
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      if (r_.logs[l].checked) log_of_station_[c_.logs[l].station] = l;
    }
  }

  // A bust with a single candidate involved no choice. Two or more means a station was picked. In
  // the test, QQ2BBX fits both QQ2BBB and QQ2BBC.
  void Busts(uint32_t l) {
    const LogEntry& log = c_.logs[l];
    for (uint32_t i = log.first; i < log.first + log.count; ++i) {
      if (r_.verdict[i] == Verdict::kBustedCall &&
          r_.bust_candidates[i] >= 2) {
        Add(i, "busted call: " + std::to_string(r_.bust_candidates[i]) +
                   " stations fit the call logged; " +
                   Call(c_, r_.correct_call[i]) + " was chosen");
      }
    }
  }

  // The clock is not doubted when there is no estimate (support 0), when the estimate is firm (5
  // or more confirmed QSOs), or when the offset is 0.
  void Clock(uint32_t l) {
    const LogEntry& log = c_.logs[l];
    const LogResult& lr = r_.logs[l];
    if (lr.clock_support == 0 || lr.clock_support >= kFirmClockSupport ||
        lr.clock_offset == 0) {
      return;
    }
    const std::string why =
        "clock error of " + std::string(lr.clock_offset > 0 ? "+" : "") +
        std::to_string(lr.clock_offset) + " min estimated from only " +
        std::to_string(lr.clock_support) +
        " confirmed QSOs; this line's verdict rests on it";
    for (uint32_t i = log.first; i < log.first + log.count; ++i) {
      const int32_t raw = c_.lines[i].minute;
      if (raw == kNoMinute) continue;
      const InvalidReason reason = r_.invalid_reason[i];
      // Other invalid reasons do not depend on the time, so the clock cannot change those
      // verdicts.
      if (reason != InvalidReason::kNone && reason != InvalidReason::kPeriod) {
        continue;
      }
      // A log estimated 3 minutes fast, at raw 12:01, corrects to 11:58. That lies in another
      // hour, so the line rests on the estimate.
      const int32_t corrected = raw - lr.clock_offset;
      bool depends = reason == InvalidReason::kPeriod ||
                     HourOf(raw) != HourOf(corrected);
      const uint32_t o = r_.other[i];
      // When the line was matched, it depends on the clock if its raw time lies beyond the match
      // window from the partner's corrected time. In that case only the correction made the match.
      if (!depends && o != kNoLine && c_.lines[o].minute != kNoMinute) {
        const uint32_t ol = LogOfLine(o);
        if (ol != kNoLine) {
          const int32_t theirs = r_.CorrectedMinute(c_, o, ol);
          depends = std::abs(raw - theirs) > kMatchWindowMinutes;
        }
      }
      if (depends) Add(i, why);
    }
  }

  // For a NIL whose worked station sent a log, this searches that log's unmatched lines within 15
  // corrected minutes. It keeps the nearest one that fits a pattern. In the test, QQ1AAA at 12:20
  // and QQ3DDD's line at 12:28 give d = 8, on the same band and mode, beyond the match window.
  void NearMisses(uint32_t l) {
    const LogEntry& log = c_.logs[l];
    const CallId me = log.station;
    const std::string_view my_text = c_.calls.Text(me);
    for (uint32_t i = log.first; i < log.first + log.count; ++i) {
      if (r_.verdict[i] != Verdict::kNil) continue;
      const QsoLine& q = c_.lines[i];
      const uint32_t ol =
          q.call == kNoCall ? kNoLine : log_of_station_[q.call];
      if (ol == kNoLine || q.minute == kNoMinute) continue;
      const int32_t t = r_.CorrectedMinute(c_, i, l);
      const LogEntry& other = c_.logs[ol];
      std::string best;
      int32_t best_distance = INT32_MAX;
      for (uint32_t j = other.first; j < other.first + other.count; ++j) {
        const QsoLine& p = c_.lines[j];
        // Only a line left without a partner can be the other half of a missed QSO.
        if (r_.other[j] != kNoLine || p.minute == kNoMinute) continue;
        const int32_t d = std::abs(r_.CorrectedMinute(c_, j, ol) - t);
        // Using >= keeps the first line found among equally near ones.
        if (d > kNearMissMinutes || d >= best_distance) continue;
        const bool same = p.band == q.band && p.mode == q.mode;
        std::string why;
        if (p.call == me && same && d > kMatchWindowMinutes) {
          why = Call(c_, q.call) + "'s log has you " + std::to_string(d) +
                " min apart on this band and mode";
        } else if (p.call == me && !same && d <= kMatchWindowMinutes) {
          why = Call(c_, q.call) + "'s log has you at that time on " +
                BandText(c_, p.band) + " " + std::string(ModeGroupText(p.mode));
        } else if (p.call != kNoCall && p.call != me && same &&
                   d <= kMatchWindowMinutes &&
                   CallsAreClose(c_.calls.Text(p.call), my_text)) {
          why = Call(c_, q.call) + "'s log has " + Call(c_, p.call) +
                ", one slip from your call, at that time";
        } else {
          continue;
        }
        best = std::move(why);
        best_distance = d;
      }
      // An empty best means no nearby line fitted any of the three patterns.
      if (!best.empty()) Add(i, "not in log, but " + best);
    }
  }

  // The share not credited is taken over checked, non-empty logs, with the median of those shares.
  // For an even count the median is the mean of the middle two: {0.1, 0.2, 0.3, 0.4} gives 0.25.
  void Faulty() {
    std::vector<double> shares;
    std::vector<double> share_of(c_.logs.size(), 0);
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      const LogEntry& log = c_.logs[l];
      if (!r_.logs[l].checked || log.count == 0) continue;
      share_of[l] = 1.0 - static_cast<double>(r_.logs[l].credited) / log.count;
      shares.push_back(share_of[l]);
    }
    if (shares.empty()) return;
    std::sort(shares.begin(), shares.end());
    const double median = shares.size() % 2 == 1
                              ? shares[shares.size() / 2]
                              : (shares[shares.size() / 2 - 1] +
                                 shares[shares.size() / 2]) / 2;
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      const LogEntry& log = c_.logs[l];
      if (!r_.logs[l].checked || log.count < kFaultyLogMinLines) continue;
      // Both bounds must hold. A median of 0.05 needs a share of at least 0.20, since median +
      // 0.15 beats 3 × median. A median of 0 leaves only the 0.15 bound.
      if (share_of[l] < 3 * median || share_of[l] < median + 0.15) continue;
      const std::string why = "log far more faulty than the rest: " +
                              Percent(share_of[l]) +
                              " of its lines not credited (median " +
                              Percent(median) + ")";
      for (uint32_t i = log.first; i < log.first + log.count; ++i) {
        const Verdict v = r_.verdict[i];
        if (v == Verdict::kNil || v == Verdict::kBustedCall ||
            v == Verdict::kBustedExch) {
          Add(i, why);
        }
      }
    }
  }

  // For each checked log that has a reason, this counts credited lines per band and received code
  // in 35 slots per band. A flagged line hinges when its slot holds 0 for an uncredited line, or 1
  // for a credited one. Hinging gives stake 4, otherwise 1. A band or code out of range gives
  // stake 1.
  std::vector<ReviewLine> Collect(const Standings& standings) {
    std::vector<ReviewLine> out;
    for (uint32_t l = 0; l < c_.logs.size(); ++l) {
      if (!r_.logs[l].checked) continue;
      const LogEntry& log = c_.logs[l];
      bool any = false;
      for (uint32_t i = log.first; i < log.first + log.count && !any; ++i) {
        any = !why_[i].empty();
      }
      if (!any) continue;
      // Credited lines per band and code, for the multipliers at stake.
      std::vector<uint32_t> codes(c_.band_names.size() * 35, 0);
      auto slot = [&](const QsoLine& q) -> uint32_t* {
        if (q.band >= c_.band_names.size() || q.rcvd >= 35) return nullptr;
        return &codes[q.band * 35u + q.rcvd];
      };
      for (uint32_t i = log.first; i < log.first + log.count; ++i) {
        uint32_t* s = slot(c_.lines[i]);
        if (s != nullptr && IsCredited(r_.verdict[i])) ++*s;
      }
      // The gap belongs to the log, so every line of that log shares it.
      const int64_t gap = standings.GapToNeighbour(r_, l);
      for (uint32_t i = log.first; i < log.first + log.count; ++i) {
        if (why_[i].empty()) continue;
        const uint32_t* s = slot(c_.lines[i]);
        const bool hinges =
            s != nullptr && *s == (IsCredited(r_.verdict[i]) ? 1u : 0u);
        out.push_back(ReviewLine{l, i, std::move(why_[i]), hinges ? 4 : 1,
                                 gap});
      }
    }
    // Compares stake / (gap + 1) by cross-multiplying, which avoids division. In the test, QQ3DDD
    // (stake 4, gap 0) against QQ1AAA (stake 4, gap 4) gives 20 against 4, so QQ3DDD comes first.
    // The stable sort keeps log and line order for full ties.
    std::stable_sort(out.begin(), out.end(),
                     [](const ReviewLine& a, const ReviewLine& b) {
                       const int64_t x = a.stake * (b.gap + 1);
                       const int64_t y = b.stake * (a.gap + 1);
                       if (x != y) return x > y;
                       // Equal ratios, such as stake 4 with gap 3 against stake 1 with gap 0 (both
                       // 4), put the larger stake first.
                       return a.stake > b.stake;
                     });
    return out;
  }

 private:
  // A line flagged by several checks stays one entry, with its reasons joined by "; ".
  void Add(uint32_t i, const std::string& why) {
    if (!why_[i].empty()) why_[i] += "; ";
    why_[i] += why;
  }

  // upper_bound finds the first log starting after `line`, and the one before it is the candidate.
  // The result is kNoLine if `line` precedes every log or falls past the candidate's end. This
  // relies on logs being ordered by `first`.
  uint32_t LogOfLine(uint32_t line) const {
    // Logs lie one after another in `lines`; find the one holding `line`.
    auto it = std::upper_bound(
        c_.logs.begin(), c_.logs.end(), line,
        [](uint32_t v, const LogEntry& e) { return v < e.first; });
    if (it == c_.logs.begin()) return kNoLine;
    const uint32_t l = static_cast<uint32_t>(it - c_.logs.begin() - 1);
    return line < c_.logs[l].first + c_.logs[l].count ? l : kNoLine;
  }

  const ContestLogs& c_;
  const CheckResult& r_;
  std::vector<std::string> why_;  // by line
  std::vector<uint32_t> log_of_station_;
};

}  // namespace

// Faulty runs once, after the per-log passes, because it needs the median over all logs.
std::vector<ReviewLine> FindReviewLines(const ContestLogs& contest,
                                        const CheckResult& result,
                                        const Standings& standings) {
  Finder finder(contest, result);
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    if (!result.logs[l].checked) continue;
    finder.Busts(l);
    finder.Clock(l);
    finder.NearMisses(l);
  }
  finder.Faulty();
  return finder.Collect(standings);
}

void WriteReview(const ContestLogs& contest, const CheckResult& result,
                 const std::vector<ReviewLine>& lines, TextSink* out) {
  BufferedSink b(out);
  b << "log,line,call,verdict,why\r\n";
  for (const ReviewLine& r : lines) {
    const QsoLine& q = contest.lines[r.line];
    b << CsvField(contest.logs[r.log].name) << ","
      << int64_t{q.line} << ","
      << (q.written == kNoCall ? std::string()
                               : CsvField(contest.calls.Text(q.written)))
      << "," << VerdictName(result.verdict[r.line]) << "," << CsvField(r.why)
      << "\r\n";
  }
}

}  // namespace stats::crosscheck
