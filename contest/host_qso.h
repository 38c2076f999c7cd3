// One logged QSO as the host hands it to AddData0 and RemoveData0.
#ifndef STATS_CONTEST_HOST_QSO_H_
#define STATS_CONTEST_HOST_QSO_H_

#include <cstdint>
#include <string_view>

#include "contest/date_time.h"

namespace stats {

// The arguments the plug-in reads, as views of the host's texts: valid for
// the duration of the call only.
struct HostQso {
  std::string_view my_call;
  std::string_view call;
  DateTime time;
  uint32_t freq_hz = 0;
  std::string_view mode;
  std::string_view rst_sent;
  std::string_view rst_rcvd;
  std::string_view exch_sent;
  std::string_view exch_rcvd;
  std::string_view prefix;
  std::string_view extra;
  std::string_view band;
};

}  // namespace stats

#endif  // STATS_CONTEST_HOST_QSO_H_
