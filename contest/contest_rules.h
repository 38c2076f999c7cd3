// The contest's fixed rules as data: modes, district codes, exchange checks.
#ifndef STATS_CONTEST_CONTEST_RULES_H_
#define STATS_CONTEST_CONTEST_RULES_H_

#include <array>
#include <string_view>

namespace stats {

// The name under which the host lists the contest.
inline constexpr char kContestName[] = "Tarvok Melindrastu";
// The contest's title in the texts and files it writes: the result text,
// "err.txt" and the Cabrillo log.
inline constexpr char kContestTitle[] = "TARVOK MELINDRASTU";

// The modes a QSO may be logged in, by the host's names for them. The host
// names the PSK63 mode both "BPSK63" and "BPSK62": on the air they are one
// mode (IsPsk63), but only "BPSK63" has a column of its own in the result.
enum class ContestMode { kCw, kBpsk63, kBpsk62, kSsb };
inline constexpr std::array<std::string_view, 4> kContestModeNames = {
    "CW", "BPSK63", "BPSK62", "SSB"};

// Returns true and sets `mode` iff `name` is exactly one of the mode names.
bool ParseContestMode(std::string_view name, ContestMode* mode);

// The host's name of `mode`.
inline std::string_view ModeName(ContestMode mode) {
  return kContestModeNames[static_cast<size_t>(mode)];
}

inline bool IsPsk63(ContestMode mode) {
  return mode == ContestMode::kBpsk63 || mode == ContestMode::kBpsk62;
}

// The 35 district codes that make up the exchange.
inline constexpr std::array<std::string_view, 35> kDistrictCodes = {
    "MW", "TW", "RA", "PO", "IW", "SB", "TP", "SW", "RB", "VW", "AW", "WS",
    "RT", "NF", "PF", "BF", "OT", "TG", "MG", "SN", "MP", "MA", "ZR", "RH",
    "RW", "RS", "DW", "PW", "WW", "WD", "FB", "KR", "NS", "YU", "JR"};

// Returns true iff `exchange` is exactly one of the district codes (two
// bytes, case-sensitive, nothing trimmed).
bool IsValidExchange(std::string_view exchange);

// Whether the plug-in takes a QSO into its table: in a contest mode, with a
// sent and a received exchange (any non-empty text; a wrong code is still
// taken, and counts as a multiplier of its own). The mode is asked first.
enum class Admission { kAdmitted, kNoContestMode, kNoExchange };
Admission AdmissionOf(bool is_contest_mode, std::string_view exch_sent,
                      std::string_view exch_rcvd);

// The number of exchange fields of the contest.
inline constexpr int kExchangeCount = 1;

}  // namespace stats

#endif  // STATS_CONTEST_CONTEST_RULES_H_
