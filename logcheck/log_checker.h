// Checks a finished log against the contest's rules and scores it twice: as
// the plug-in does (every QSO it takes counts) and with every listed QSO
// struck.
#ifndef STATS_LOGCHECK_LOG_CHECKER_H_
#define STATS_LOGCHECK_LOG_CHECKER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/contest_rules.h"
#include "html_page/html_page.h"
#include "logfile/finished_log.h"

namespace stats::logcheck {

using logfile::FindingKind;
using logfile::Finding;
using logfile::FinishedLog;
using logfile::LogFormat;
using logfile::LogQso;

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

// QSOs the plug-in scores in one clock hour, per band (BandRow order):
// tour_hour is TourHourOf the hour.
using html::HourCount;

// Per band and district code (kDistrictCodes order): what the log did.
enum class CodeState : uint8_t {
  kMissing = 0,     // not worked in the band
  kOnlyListed = 1,  // worked, but every such QSO is listed
  kWorked = 2,      // a multiplier of the checked score
};

struct CheckReport {
  LogFormat format = LogFormat::kCabrillo;
  size_t qso_count = 0;
  std::vector<Finding> findings;  // in file order
  size_t listed_count = 0;        // QSOs a finding lists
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

// Checks `log`: each QSO's own rules, then the repeats (the first QSO of a
// tour is the earliest in time, ties in file order), then both scores. The
// cost is linear in the number of QSOs (plus a sort when the log is not in
// time order). The plug-in's score is tallied here from the contest's
// rules, not by the plug-in's table; the tests hold it to the plug-in's own
// pass over the same QSOs.
CheckReport CheckLog(const FinishedLog& log);

// "line" or "record".
const char* PlaceName(LogFormat format);

}  // namespace stats::logcheck

#endif  // STATS_LOGCHECK_LOG_CHECKER_H_
