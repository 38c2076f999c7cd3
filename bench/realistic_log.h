// Made-up contest logs for the benchmarks, shaped like a real pass.
#ifndef STATS_BENCH_REALISTIC_LOG_H_
#define STATS_BENCH_REALISTIC_LOG_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/qso_arguments.h"
#include "contest/date_time.h"
#include "contest/qso_record.h"
#include "testing/plain_contest.h"

namespace stats {

// The operator's own call and district, as every benchmark pass logs them.
inline constexpr char kBenchOwnCall[] = "QQ9ZZZ";
inline constexpr char kBenchOwnDistrict[] = "MW";

// One QSO as the host holds it before handing it to AddData0: the texts
// are NUL-terminated so that the benchmarks pass them as the host would.
struct LoggedQso {
  std::string call;
  std::string prefix;
  std::string extra;
  std::string band;
  std::string mode;
  std::string rst_sent;
  std::string rst_rcvd;
  std::string exch_sent;
  std::string exch_rcvd;
  uint32_t freq_hz = 0;
  unsigned char time[kHostDateTimeSize] = {};  // the host's 12-byte value
};

// A log of `qso_count` QSOs over a 48-hour contest, all of them admissible:
// bands 160 to 10, CW, SSB and BPSK63, received codes from the 35 districts
// (each station keeps its own), about 70% distinct calls (the rest work a
// station again, on any band and mode). The same count always gives the
// same log.
std::vector<LoggedQso> MakeRealisticLog(size_t qso_count);

// The QSO as the plain model takes it, viewing `qso`'s texts.
HostArguments AsHostArguments(const LoggedQso& qso);

// The QSO as AddData0 reads it, viewing `qso`'s texts.
QsoArguments ArgumentsOf(const LoggedQso& qso);

// A QSO record filled from the texts, as AddData0 fills one.
QsoRecord FillRecord(const LoggedQso& qso);

}  // namespace stats

#endif  // STATS_BENCH_REALISTIC_LOG_H_
