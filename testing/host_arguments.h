// One QSO as the host hands it over, as tests and the plain model write it.
#ifndef STATS_TESTING_HOST_ARGUMENTS_H_
#define STATS_TESTING_HOST_ARGUMENTS_H_

#include <cstdint>
#include <string_view>

#include "contest/date_time.h"
#include "contest/qso_arguments.h"

namespace stats {

// The arguments the plug-in reads from AddData0 and RemoveData0, raw: the
// frequency in Hz, the mode as the host names it. The texts are views; what
// they view must outlive every use.
struct HostArguments {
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

  // Read as the exports read them, so a test hands them to the plug-in as
  // they are.
  operator QsoArguments() const {
    return ReadQsoArguments(my_call, call, time, freq_hz, mode, rst_sent,
                            rst_rcvd, exch_sent, exch_rcvd, prefix, extra,
                            band);
  }
};

}  // namespace stats

#endif  // STATS_TESTING_HOST_ARGUMENTS_H_
