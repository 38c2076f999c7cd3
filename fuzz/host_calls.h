// What one call of the exports hands over, decoded from fuzz input: the
// texts, numbers and date-times the host might send, and a few it never
// should; the header dialog's answer; and how a call is traced.
#ifndef STATS_FUZZ_HOST_CALLS_H_
#define STATS_FUZZ_HOST_CALLS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cabrillo/header_dialog.h"
#include "contest/date_time.h"
#include "fuzz/fuzz_support.h"
#include "testing/host_arguments.h"

namespace stats {
namespace fuzz {

// The 35 district codes, as a fuzz input picks them.
inline constexpr std::string_view kDistricts[] = {
    "MW", "TW", "RA", "PO", "IW", "SB", "TP", "SW", "RB", "VW", "AW", "WS",
    "RT", "NF", "PF", "BF", "OT", "TG", "MG", "SN", "MP", "MA", "ZR", "RH",
    "RW", "RS", "DW", "PW", "WW", "WD", "FB", "KR", "NS", "YU", "JR"};

// True with STATS_FUZZ_TRACE set: every call and its answer then go to
// standard error, the way to read what a saved input does.
bool Tracing();

// A text as a trace shows it: printable, quoted, cut after 40 bytes.
std::string Shown(std::string_view text);

// A date-time argument as the host passes it: 12 bytes, or a null pointer.
struct DateTimeArgument {
  unsigned char bytes[kHostDateTimeSize] = {};
  bool null = false;
  const void* pointer() const { return null ? nullptr : bytes; }
  DateTime value() const { return ReadHostDateTime(pointer()); }
};

// One QSO's arguments, owned, NUL-terminated as the host's texts are.
struct QsoArgs {
  std::string my_call, call, mode, rst_sent, rst_rcvd, exch_sent, exch_rcvd;
  std::string prefix, extra, band;
  uint32_t freq_hz = 0;
  DateTimeArgument time;
};

// A date-time the host might send, or one it never should: NaN, infinities,
// huge and negative day counts, the edges of the calendar, times in the
// current tour (so the call check has something to find), any status.
DateTimeArgument DecodeDateTime(FuzzInput* in, int current_hour);

std::string CallText(FuzzInput* in);
std::string ModeText(FuzzInput* in);
std::string BandText(FuzzInput* in);
std::string CodeText(FuzzInput* in);

// A new QSO, or one of `history` again, whole or with one field changed.
QsoArgs DecodeQso(FuzzInput* in, int current_hour,
                  const std::vector<QsoArgs>& history);

// The arguments as the in-memory plug-in and the plain model take them.
HostArguments ToHostArguments(const QsoArgs& q);

// How the operator answers the header dialog, and with what.
struct DialogAnswer {
  bool ok = false;
  HeaderDialogFields fields;
};
DialogAnswer DecodeDialogAnswer(FuzzInput* in);

}  // namespace fuzz
}  // namespace stats

#endif  // STATS_FUZZ_HOST_CALLS_H_
