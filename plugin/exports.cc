// The exported functions of Stats.dll: a thin shell over the one
// process-wide ContestPlugin. Every unused argument is accepted unread.
//
// No exception leaves an export: an exception unwinding into the host would
// end the logging program. Each export catches everything and returns the
// value that does the least harm, and the plug-in stays usable:
//   ResetStats0     1, as always; the pass starts with whatever was done.
//   AddData0        0: the QSO is not stored (the table is as before).
//   RemoveData0     0: nothing was removed.
//   GetResult0      a constant empty text, and 0 handed back: no score is
//                   claimed and no log passes for exported.
//   CheckCall0      1: nothing to report; the buffer is untouched.
//   IsValidExchg0   1: the operator is not kept from logging.
//   GetExchgCount0, GetNumberOfSets, GetSetName, SetupSet0 do not allocate
//                   or cannot fail in a way that matters: 1, 1, the set
//                   name, nothing shown.
#include "plugin/exports.h"

#include <cstdint>
#include <string_view>

#include "cabrillo/header_dialog.h"
#include "contest/contest_rules.h"
#include "contest/date_time.h"
#include "platform/platform.h"
#include "plugin/contest_plugin.h"

namespace {

// Built at load, before the host's first call; holds no resources until a
// pass starts, and flushes the report when the library is unloaded.
stats::ContestPlugin g_plugin(stats::DefaultPlatform(),
                             stats::DefaultHeaderDialog());

// The host never passes a null text; should one arrive, it reads as empty.
std::string_view AsText(const char* text) {
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// Runs the work of one export; whatever it throws stops here and the host
// gets `fallback`.
template <typename Result, typename Work>
Result Guarded(Result fallback, Work work) noexcept {
  try {
    return work();
  } catch (...) {
    return fallback;
  }
}

constexpr char kNoResult[] = "";
constexpr char kNoSetName[] = "";

}  // namespace

extern "C" {

int STATS_CDECL ResetStats0(StatsText, int cabrillo_requested,
                            StatsText my_call, StatsDateTime, StatsDateTime,
                            StatsText, StatsText, StatsText, StatsText,
                            StatsText, StatsText, StatsText, StatsText,
                            StatsText, StatsText, int, int, int, double,
                            double, StatsText, StatsText, StatsText) {
  return Guarded(1, [&] {
    return g_plugin.ResetStats(AsText(my_call), cabrillo_requested);
  });
}

int STATS_CDECL AddData0(
    StatsText my_call, StatsText call, StatsDateTime time, StatsDateTime,
    StatsDateTime, StatsDateTime, unsigned int, unsigned int freq_hz,
    StatsText mode, StatsText rst_sent, StatsText rst_rcvd,
    StatsText exch_sent, StatsText exch_rcvd, StatsText, StatsText, StatsText,
    StatsText, StatsText, StatsText, StatsText, StatsText, StatsText,
    StatsText prefix, int, int, int, double, double, StatsText,
    StatsText extra, StatsText, StatsText band, StatsText) {
  return Guarded(stats::kRefused, [&] {
    return g_plugin.AddData(stats::ReadQsoArguments(
        AsText(my_call), AsText(call), stats::ReadHostDateTime(time), freq_hz,
        AsText(mode), AsText(rst_sent), AsText(rst_rcvd), AsText(exch_sent),
        AsText(exch_rcvd), AsText(prefix), AsText(extra), AsText(band)));
  });
}

int STATS_CDECL RemoveData0(
    StatsText, StatsText call, StatsDateTime, StatsDateTime, StatsDateTime,
    StatsDateTime, unsigned int, unsigned int, StatsText mode, StatsText,
    StatsText, StatsText exch_sent, StatsText exch_rcvd, StatsText, StatsText,
    StatsText, StatsText, StatsText, StatsText, StatsText, StatsText,
    StatsText, StatsText, int, int, int, double, double, StatsText, StatsText,
    StatsText, StatsText band, StatsText) {
  // A removal reads only what identifies the QSO; the rest may be anything.
  return Guarded(0, [&] {
    return g_plugin.RemoveData(stats::ReadQsoArguments(
        {}, AsText(call), stats::DateTime(), 0, AsText(mode), {}, {},
        AsText(exch_sent), AsText(exch_rcvd), {}, {}, AsText(band)));
  });
}

const char* STATS_CDECL GetResult0(int* score) {
  int32_t value = 0;
  const char* text = Guarded<const char*>(
      nullptr, [&] { return g_plugin.GetResult(&value); });
  if (text == nullptr) {
    text = kNoResult;
    value = 0;
  }
  if (score != nullptr) *score = value;
  return text;
}

int STATS_CDECL CheckCall0(StatsText call, unsigned int, unsigned int,
                           StatsText mode, StatsText, StatsText, StatsText,
                           StatsText, StatsText, StatsText, StatsText,
                           StatsText, StatsText, StatsText, int, int, int,
                           double, double, StatsText, StatsText, StatsText,
                           StatsText, StatsText, StatsText band, StatsText,
                           char*, char* warning) {
  return Guarded(stats::kCallClear, [&] {
    return g_plugin.CheckCall(AsText(call), AsText(mode), AsText(band),
                              warning);
  });
}

int STATS_CDECL IsValidExchg0(StatsText exchange, StatsText, StatsText,
                              StatsText, int, int, int) {
  return Guarded(1, [&] {
    return stats::IsValidExchange(AsText(exchange)) ? 1 : 0;
  });
}

int STATS_CDECL GetExchgCount0(StatsText, StatsText, StatsText) {
  return stats::kExchangeCount;
}

int STATS_CDECL GetNumberOfSets(void) { return 1; }

const char* STATS_CDECL GetSetName(int index) {
  return index == 0 ? stats::kContestName : kNoSetName;
}

void STATS_CDECL SetupSet0(void) {
  Guarded(0, [] {
    stats::DefaultPlatform()->ShowMessage(stats::kSetupMessage);
    return 0;
  });
}

}  // extern "C"
