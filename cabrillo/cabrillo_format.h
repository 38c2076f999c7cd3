// The Cabrillo 3.0 log as this contest writes and reads it: the tags, the
// columns of a QSO line, the mode codes (the plug-in's and other loggers'),
// the categories and the VHF band names. The writer and the reader beside it
// take every one of these facts from here.
#ifndef STATS_CABRILLO_CABRILLO_FORMAT_H_
#define STATS_CABRILLO_CABRILLO_FORMAT_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "contest/contest_rules.h"

namespace stats {

// Tags, written before ": " (START-OF-LOG: 3.0, CALLSIGN: QQ1AAA) and read
// without regard to case. END-OF-LOG: stands alone on the last line.
inline constexpr std::string_view kStartOfLogTag = "START-OF-LOG";
inline constexpr std::string_view kEndOfLogTag = "END-OF-LOG";
inline constexpr std::string_view kCabrilloVersion = "3.0";
inline constexpr std::string_view kCallsignTag = "CALLSIGN";
inline constexpr std::string_view kClaimedScoreTag = "CLAIMED-SCORE";
inline constexpr std::string_view kQsoTag = "QSO";
inline constexpr std::string_view kCategoryTagPrefix = "CATEGORY-";
inline constexpr char kCabrilloLineEnd[] = "\r\n";

// The columns of a QSO line of this contest, in their order:
// "QSO: freq mode yyyy-mm-dd hhmm own-call rst exch call rst exch".
// Other loggers separate them by any blanks and may add a transmitter
// number (0 or 1) as an eleventh field.
enum class CabrilloColumn {
  kFreq,
  kMode,
  kDate,
  kTime,
  kOwnCall,
  kRstSent,
  kExchSent,
  kCall,
  kRstRcvd,
  kExchRcvd,
};
inline constexpr size_t kCabrilloColumnCount = 10;

// The plug-in's layout of the line, "QSO: %5i %2s %s %-13s %-3s %-6s %-13s
// %-3s %s" (the date and time are one "%s", empty when the host's value has
// no calendar form): each column's least width and its alignment. A longer
// text stays whole and moves the rest of the line; an empty text leaves
// its blanks.
struct CabrilloColumnLayout {
  size_t width;
  bool right_aligned;
};
inline constexpr std::array<CabrilloColumnLayout, kCabrilloColumnCount>
    kPluginQsoLayout = {{{5, true},    // frequency, kHz
                         {2, true},    // mode code
                         {10, false},  // date, written with the time
                         {4, false},   // time
                         {13, false},  // own call
                         {3, false},   // report sent
                         {6, false},   // exchange sent
                         {13, false},  // call
                         {3, false},   // report received
                         {0, false}}};  // exchange received, last

// Names of the columns as findings speak of them.
inline constexpr std::array<std::string_view, kCabrilloColumnCount>
    kCabrilloColumnNames = {"frequency",     "mode",
                            "date",          "time",
                            "own call",      "sent report",
                            "sent exchange", "call",
                            "received report", "received exchange"};

// The mode code the plug-in writes: "CW", "PM" (the PSK63 mode, by either
// of the host's names) or "PH" (SSB).
std::string_view CabrilloModeCode(ContestMode mode);

// The contest mode a mode code reads as: the plug-in's codes, and "DG",
// Cabrillo's code for a digital mode, which other loggers write for PSK63.
// "PM" and "DG" read as BPSK63. Codes are exact (upper case). Returns false
// for any other code.
bool ContestModeOfCabrilloCode(std::string_view code, ContestMode* mode);

// The Cabrillo 3.0 categories: a CATEGORY-... tag and the values it takes.
struct CabrilloCategory {
  std::string_view tag;
  const std::string_view* values;
  size_t value_count;
};
// Returns the category of `tag` (any case), or null when Cabrillo 3.0 has
// no such tag.
const CabrilloCategory* FindCabrilloCategory(std::string_view tag);
// True iff `value` (any case) is one of the category's values.
bool IsCabrilloCategoryValue(const CabrilloCategory& category,
                             std::string_view value);

// The band of a Cabrillo frequency field: a number of kHz, or one of the
// VHF band names Cabrillo allows instead ("50", "144", "432", "1.2G", ...).
// Sets `*khz` and `*is_number` when the field is a number of kHz (up to
// seven digits). Returns the host's band text (a view of the band plan), or
// an empty view when the field names no band.
std::string_view BandOfCabrilloFrequency(std::string_view field, int32_t* khz,
                                         bool* is_number);

}  // namespace stats

#endif  // STATS_CABRILLO_CABRILLO_FORMAT_H_
