// Reading the host's arguments for one QSO.
#include "contest/qso_arguments.h"

namespace stats {

// Every text stays a view of the host's argument and nothing is copied, so the result must be
// stored or copied before the call returns.
QsoArguments ReadQsoArguments(std::string_view my_call, std::string_view call,
                              const DateTime& time, uint32_t freq_hz,
                              std::string_view mode, std::string_view rst_sent,
                              std::string_view rst_rcvd,
                              std::string_view exch_sent,
                              std::string_view exch_rcvd,
                              std::string_view prefix, std::string_view extra,
                              std::string_view band) {
  QsoArguments qso;
  qso.my_call = my_call;
  qso.mode_name = mode;
  // The host's mode name is parsed into the record, and `record.mode` holds the contest's mode
  // only when this returns true.
  qso.contest_mode = ParseContestMode(mode, &qso.record.mode);
  QsoRecordView& record = qso.record;
  record.call = call;
  record.prefix = prefix;
  record.extra = extra;
  record.band = band;
  record.rst_rcvd = rst_rcvd;
  record.rst_sent = rst_sent;
  record.exch_rcvd = exch_rcvd;
  record.exch_sent = exch_sent;
  // This contest uses the received exchange as the multiplier key.
  record.mult = exch_rcvd;
  // Integer division rounds down: 14,025,900 Hz becomes 14025 kHz.
  record.freq_khz = static_cast<int32_t>(freq_hz / 1000);
  record.time = time;
  return qso;
}

}  // namespace stats
