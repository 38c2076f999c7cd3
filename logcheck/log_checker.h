// Checks a read log against the contest's rules and scores it twice: as the
// plug-in does (every QSO counts) and with every listed QSO struck.
#ifndef STATS_LOGCHECK_LOG_CHECKER_H_
#define STATS_LOGCHECK_LOG_CHECKER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "logcheck/log_reader.h"
#include "contest/contest_rules.h"
#include "contest/scoring.h"

namespace stats {
class QsoTable;
}

namespace stats::logcheck {

struct Tally {
  int32_t qsos = 0;
  int32_t mults = 0;  // distinct district codes of the band ("NEW")
  int32_t points = 0;
};

// The plug-in's mode columns: QSOs per mode (BPSK62 counts in none).
struct ModeCounts {
  int32_t cw = 0;
  int32_t bpsk63 = 0;
  int32_t ssb = 0;
};

// One band in the plug-in's band order.
struct BandRow {
  std::string band;
  Tally plugin;      // as the plug-in scores the log
  Tally checked;     // without the listed QSOs
  ModeCounts modes;  // the plug-in's mode columns
};

// QSOs the plug-in scores in one clock hour, per band (BandRow order).
struct HourCount {
  int64_t hour = 0;  // hours since 1970-01-01 00:00 UTC
  std::vector<int32_t> per_band;
};

// Per band and district code (kDistrictCodes order): what the log did.
enum class CodeState : uint8_t {
  kMissing = 0,  // not worked in the band
  kStruck = 1,   // worked, but every such QSO is listed
  kWorked = 2,   // a multiplier of the checked score
};

struct CheckReport {
  LogFormat format = LogFormat::kCabrillo;
  size_t qso_count = 0;
  std::vector<Finding> findings;  // in file order
  size_t struck_count = 0;        // QSOs with at least one finding
  std::vector<BandRow> bands;
  Tally plugin_total;
  Tally checked_total;
  int32_t score = 0;          // the plug-in's score
  int32_t checked_score = 0;  // with the listed QSOs struck
  bool has_claimed_score = false;
  std::string claimed_text;
  std::vector<HourCount> hours;  // ascending; gaps filled for a short log
  std::vector<std::array<CodeState, kDistrictCodes.size()>> codes;  // per band
};

// Checks `log`. Every QSO of the log is looked at once; the cost is linear
// in the number of QSOs. The score is tallied here, not by the plug-in's
// table, and comes out the same as ScoreLog over PluginTable's records.
CheckReport CheckLog(const LoadedLog& log);

// Hands `table` (fresh) every QSO of `log` that the plug-in would be handed
// and would take: a Cabrillo line as a record of its own, an ADIF record as
// the host maps it. Sets `stored[i]` to 1 for each QSO the table stored (an
// ADIF record equal to an earlier one is not).
void PluginTable(const LoadedLog& log, QsoTable* table,
                 std::vector<uint8_t>* stored);

// "line" or "record".
const char* PlaceName(LogFormat format);

// The QSO's fields in the order of a Cabrillo QSO line, a blank between
// them and "-" for an empty one; control bytes shown as "?".
std::string QsoFields(const LogQso& qso);

}  // namespace stats::logcheck

#endif  // STATS_LOGCHECK_LOG_CHECKER_H_
