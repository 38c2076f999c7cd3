// One accepted contact as the plug-in keeps it.
#ifndef STATS_CONTEST_QSO_RECORD_H_
#define STATS_CONTEST_QSO_RECORD_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "contest/date_time.h"

namespace stats {

struct QsoRecord {
  std::string call;       // the worked station
  std::string prefix;     // its country prefix
  std::string extra;      // a further host text; only the duplicate test reads it
  std::string band;       // as the host names it ("80", "20m", ...)
  std::string mode;       // "CW", "BPSK63", "BPSK62" or "SSB"
  std::string rst_rcvd;
  std::string rst_sent;
  std::string exch_rcvd;  // the district code received
  std::string exch_sent;
  std::string mult;       // multiplier key; this contest uses the received code
  int32_t freq_khz = 0;
  DateTime time;
};

// A record's fields over texts owned elsewhere (the host's arguments): the
// table hashes and compares a new QSO before it copies anything.
struct QsoRecordView {
  std::string_view call;
  std::string_view prefix;
  std::string_view extra;
  std::string_view band;
  std::string_view mode;
  std::string_view rst_rcvd;
  std::string_view rst_sent;
  std::string_view exch_rcvd;
  std::string_view exch_sent;
  std::string_view mult;
  int32_t freq_khz = 0;
  DateTime time;
};

QsoRecordView ViewOf(const QsoRecord& record);

// The duplicate test: all ten texts, the frequency and the time (status and
// day count) equal. A NaN day count equals nothing, as in a plain comparison.
bool SameQso(const QsoRecord& a, const QsoRecordView& b);
inline bool operator==(const QsoRecord& a, const QsoRecord& b) {
  return SameQso(a, ViewOf(b));
}

}  // namespace stats

#endif  // STATS_CONTEST_QSO_RECORD_H_
