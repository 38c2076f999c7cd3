// The cross-check: every QSO line of every log judged against the other
// logs (clock errors, tours, busted calls and codes, logs not sent).
#ifndef STATS_CROSSCHECK_CROSS_CHECKER_H_
#define STATS_CROSSCHECK_CROSS_CHECKER_H_

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "crosscheck/contest_logs.h"

namespace stats::crosscheck {

enum class Verdict : uint8_t {
  kOk,          // confirmed by the worked station's log
  kNolog,       // the station sent no log; other logs have the call too
  kUnique,      // the station sent no log and no other log has the call
  kNil,         // the station sent a log that does not hold this QSO
  kBustedCall,  // the call logged is not the station worked
  kBustedExch,  // the code received is not the code the station sent
  kDupe,        // the station, band and mode already credited this tour
  kInvalid,     // not a contest QSO
};

// "OK", "NOLOG", ... as the outputs write them.
std::string_view VerdictName(Verdict verdict);
bool IsCredited(Verdict verdict);

// Why a line is INVALID, in order of precedence.
enum class InvalidReason : uint8_t {
  kNone,
  kUnreadable,  // fields missing, no date-time, no band or no call
  kMode,        // a mode other than CW, PH or PM
  kCode,        // the received code is not one of the 35
  kPeriod,      // outside the contest period (by the corrected time)
};

struct CheckOptions {
  // The contest period [start, end) in minutes since 1970, UTC; kNoMinute
  // for no limit on that side.
  int32_t start = kNoMinute;
  int32_t end = kNoMinute;
  // Called between the stages with a few words on what comes next.
  std::function<void(std::string_view stage)> progress;
};

inline constexpr uint32_t kNoLine = UINT32_MAX;

// Two lines are one QSO when their corrected times lie at most this many
// minutes apart.
inline constexpr int32_t kMatchWindowMinutes = 3;

struct LogResult {
  bool checked = false;  // false for a log refused in favour of another
  int32_t clock_offset = 0;   // the log's clock minus UTC, minutes
  uint32_t clock_support = 0;  // QSOs the estimate rests on; 0: unknown
  int64_t credited = 0;
  int64_t mults = 0;  // distinct received codes among credited, per band
  int64_t score = 0;
};

// What the check found, by index into ContestLogs::lines and ::logs.
// Lines of logs that were not checked keep the defaults.
struct CheckResult {
  std::vector<Verdict> verdict;
  std::vector<InvalidReason> invalid_reason;
  // BUSTED-CALL: the station worked; BUSTED-EXCH: the code it sent.
  std::vector<CallId> correct_call;
  std::vector<uint8_t> correct_code;
  // The line of the other log that confirms this one (OK, DUPE, and the
  // worked side of a bust), or for BUSTED-CALL the worked station's line.
  std::vector<uint32_t> other;
  // BUSTED-CALL: how many stations the logs offered as the one worked (the
  // choice is thin when more than one); 0 on other lines.
  std::vector<uint8_t> bust_candidates;
  std::vector<LogResult> logs;
  // The code each station sent (kNoCode when not known), by CallId.
  std::vector<uint8_t> station_code;

  // The line's time by UTC: its own minute less its log's clock error.
  int32_t CorrectedMinute(const ContestLogs& contest, uint32_t line,
                          uint32_t log) const;
};

// Judges every line of every log that is checked (LogEntry::refused_for
// empty). Deterministic: the same logs give the same result.
CheckResult CheckContest(const ContestLogs& contest,
                         const CheckOptions& options);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CROSS_CHECKER_H_
