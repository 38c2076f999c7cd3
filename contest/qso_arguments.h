// One logged QSO as the host hands it to AddData0 and RemoveData0.
#ifndef STATS_CONTEST_QSO_ARGUMENTS_H_
#define STATS_CONTEST_QSO_ARGUMENTS_H_

#include <cstdint>
#include <string_view>

#include "contest/date_time.h"
#include "contest/qso_record.h"

namespace stats {

// The host's arguments for one QSO, read once: the record the table would
// store, and what only the report of a refused QSO prints besides. The
// texts are the host's, valid for the duration of the call only.
struct QsoArguments {
  std::string_view my_call;    // the report's own-call column; not stored
  std::string_view mode_name;  // the mode as the host named it
  bool contest_mode = false;   // `mode_name` is one of the contest's modes,
                               // and `record.mode` holds it
  QsoRecordView record;
};

// The one conversion of the host's arguments: the frequency in Hz becomes
// whole kHz (rounded down), the mode name the contest's mode, and the
// received exchange also the multiplier key.
QsoArguments ReadQsoArguments(std::string_view my_call, std::string_view call,
                              const DateTime& time, uint32_t freq_hz,
                              std::string_view mode, std::string_view rst_sent,
                              std::string_view rst_rcvd,
                              std::string_view exch_sent,
                              std::string_view exch_rcvd,
                              std::string_view prefix, std::string_view extra,
                              std::string_view band);

}  // namespace stats

#endif  // STATS_CONTEST_QSO_ARGUMENTS_H_
