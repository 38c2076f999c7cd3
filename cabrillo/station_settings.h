// The Cabrillo header values kept between runs in "Plugins\ZORMI.ini".
#ifndef STATS_CABRILLO_STATION_SETTINGS_H_
#define STATS_CABRILLO_STATION_SETTINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "cabrillo/header_dialog.h"
#include "platform/platform.h"

namespace stats {

inline constexpr char kSettingsPath[] = "Plugins\\ZORMI.ini";
inline constexpr char kSettingsSection[] = "Settings";
// Every value is read into a buffer of this size, so at most 9999
// characters come back.
inline constexpr size_t kSettingsReadBufferSize = 10000;

// The process-wide Cabrillo header and the base of the Cabrillo file name,
// as the operator last confirmed them. Every text is plain: `address` and
// `soapbox` keep the dialog's CR LF between their lines. The settings file
// holds them escaped, the log in its own form; both are made where those
// files are written. Which of them the file keeps under which key, and what
// the dialog opens with, is one table in station_settings.cc.
struct StationSettings {
  std::string callsign;
  std::string name;
  std::string address;
  std::string claimed;  // the "Claimed" value the dialog showed
  // The dialog's CONTEST field: stored under "Contest" (never read back) and
  // otherwise unused, since the log names the contest by its title line.
  std::string contest;
  std::string email;
  std::string club;
  std::string soapbox;
  std::string operators;
  std::string category_operator;
  std::string category_band;
  std::string category_power;
  std::string category_overlay;
  std::string location;
  std::string file_base;
};

// The longest value that the settings file stores and reads back whole,
// counted in its stored form.
inline constexpr size_t kLongestStoredValue = kSettingsReadBufferSize - 1;

// The length `value` takes in the settings file, where each CR and each LF
// is spelled out as "<CR>" or "<LF>". The Win32 header dialog counts with it
// at every edit the operator makes.
inline size_t StoredLength(std::string_view value) {
  size_t length = value.size();
  for (char c : value) {
    if (c == '\r' || c == '\n') length += 3;  // 4 characters instead of 1
  }
  return length;
}

// Loads the stored header, shows the header dialog modally and, on OK,
// stores it back. Returns 1 when the operator confirmed with OK, 0 when the
// dialog was cancelled. `callsign` is the station's own call from the host.
// `settings` changes only on OK; after CANCEL it is as before the call.
// Every stored value has its CR and LF escaped as "<CR>" and "<LF>", so that
// none adds a line or a key to the file; reading undoes the escapes.
int EditCabrilloHeader(Platform* platform, HeaderDialog* dialog,
                       StationSettings* settings, std::string_view callsign);

// Whether OK stores the dialog's `field` in the settings file; the dialog
// lets such a field grow no longer than kLongestStoredValue in its stored
// form. CLAIMED is not one of them: only GetResult0 writes it.
bool IsStoredOnOk(std::string HeaderDialogFields::*field);

// Writes `score` as the "Claimed" value, which the next dialog shows. A
// failed write is not reported.
void StoreClaimedScore(Platform* platform, int32_t score);

// A value as the settings file stores it: each CR spelled "<CR>" and each
// LF "<LF>", so that no value adds a line or a key to the file.
std::string EscapeSetting(std::string_view text);
inline constexpr char kEscapedCr[] = "<CR>";
inline constexpr char kEscapedLf[] = "<LF>";

// Returns `text` with every non-overlapping occurrence of `find`, scanned
// from the left, replaced by `replacement`; the replacement is never
// scanned again. An empty `find`, or one equal to `replacement`, changes
// nothing. When `replacements` is given it receives the count.
std::string ReplaceAll(std::string_view text, std::string_view find,
                       std::string_view replacement,
                       size_t* replacements = nullptr);

}  // namespace stats

#endif  // STATS_CABRILLO_STATION_SETTINGS_H_
