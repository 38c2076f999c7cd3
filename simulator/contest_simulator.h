// The project's contest simulator: true QSOs among stations over the tours
// of a contest, each sending station's log as real logs are (with their
// faults), and the truth a cross-check is held to.
#ifndef STATS_SIMULATOR_CONTEST_SIMULATOR_H_
#define STATS_SIMULATOR_CONTEST_SIMULATOR_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stats::simulator {

struct SimulationSettings {
  uint64_t seed = 1;
  int log_count = 100;        // stations that send a log
  int64_t line_count = 30000;  // QSO lines in all logs, about
  double no_log_share = 0.2;   // of all stations, those that send no log
  int tours = 24;              // the contest's length in clock hours
  // Fault rates per logged QSO line (a few very bad logs have many more).
  double missed = 0.015;        // the QSO is not in this station's log
  double busted_call = 0.015;   // the other station's call miscopied
  double busted_code = 0.01;    // another district code received
  double invalid_code = 0.0015; // a received code that is no district code
  double sent_typo = 0.003;     // one line of the own sent column wrong
  double other_mode = 0.005;    // QSOs in RTTY
  double outside = 0.005;       // QSOs just before or after the contest
  double repeat = 0.03;         // QSOs worked again within the hour or across it
  double bad_log_share = 0.01;  // logs with six times the faults
  // Of the repeats, the share worked again across the hour (legal); the
  // rest are repeats within one tour.
  double rework_share = 0.5;
  double late = 0.15;  // lines whose minute is written a minute late
  // Clocks of the sending stations: a share some minutes off (five in six
  // of them by 1-5 minutes, the rest by up to clock_minutes_max), and a
  // share kept in local time, 1 to local_hours_max whole hours off (behind
  // UTC for a local_negative share), some of them minutes off as well.
  double clock_minutes = 0.12;
  int clock_minutes_max = 20;
  double local_time = 0.03;
  int local_hours_max = 3;
  double local_negative = 0.3;
  double local_minutes = 0.3;  // of local-time logs, also -2..+2 minutes
  // Calls: how many prefixes they are drawn from, and the share of
  // stations whose call differs from another station's by one letter of
  // the suffix (so that near-misses land on real calls).
  int prefixes = 8;
  double near_calls = 0.0;
  // Log forms: the plug-in's Cabrillo, ADIF, and the rest other loggers'
  // Cabrillo (CR LF for 20 in 38 of them, LF for the others).
  double plugin_share = 0.5;
  double adif_share = 0.12;
  // Of the stations without a log, those heard by about one station only.
  double faint_share = 0.3;
  bool keep_truth = true;
};

// The contest period, minutes since 1970 UTC, [start, end).
struct Period {
  int32_t start = 0;
  int32_t end = 0;
};

// What a line of a log should be judged, as the contest's rules say from
// what really happened.
struct TruthLine {
  uint32_t log = 0;   // index into SimulatedContest::logs
  uint32_t line = 0;  // line (Cabrillo) or record (ADIF) number
  std::string verdict;
  std::string correct;
  // False for a line no checker could judge from the logs alone.
  bool decidable = true;
};

struct TruthLog {
  std::string name;
  std::string callsign;
  int64_t score = 0;
  int32_t clock_offset = 0;  // minutes; the log's clock minus UTC
  // False when too few of its QSOs are in other logs to tell its clock.
  bool clock_decidable = true;
  bool all_decidable = true;  // every line decidable
};

struct SimulatedContest {
  Period period;
  std::vector<TruthLog> logs;
  std::vector<TruthLine> lines;  // by log, in file order
};

// Called with each log's file name and bytes as it is made.
using LogSink = std::function<void(const std::string& name, std::string bytes)>;

// Draws the contest of `settings` and hands every log to `sink`. The same
// settings give the same logs and truth byte for byte.
SimulatedContest Simulate(const SimulationSettings& settings,
                          const LogSink& sink);

// The truth as CSV: "log,line,verdict,correct,decidable" and
// "log,callsign,score,clock_offset_min,clock_decidable".
std::string TruthVerdictsCsv(const SimulatedContest& contest);
std::string TruthScoresCsv(const SimulatedContest& contest);

// "YYYY-MM-DDTHH:MM" of a minute since 1970.
std::string MomentText(int32_t minute);

}  // namespace stats::simulator

#endif  // STATS_SIMULATOR_CONTEST_SIMULATOR_H_
