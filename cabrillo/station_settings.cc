// The station's Cabrillo header, kept in "Plugins\ZORMI.ini" between runs.
#include "cabrillo/station_settings.h"

#include <algorithm>

#include "contest/contest_rules.h"
#include "platform/platform.h"

namespace stats {
namespace {

constexpr char kDefaultFileBase[] = "ZORMI";
// The score of the latest GetResult0, shown in the dialog's CLAIMED field.
constexpr char kClaimedKey[] = "Claimed";

// What a field of the header dialog holds when the dialog opens.
enum class Opening {
  kHostCallsign,          // the station's own call as the host gave it
  kStored,                // the value under the key; `text` without one
  kStoredOrHostCallsign,  // as kStored, the host's call as the default
  kFixed,                 // `text`, whatever was stored or confirmed before
  kLastConfirmed,         // the value of the last OK in this process
};

// One field of the Cabrillo header: where the dialog shows it, where the
// process keeps it, its key in the settings file and what the dialog opens
// with; whether OK takes the operator's text and whether OK stores it.
struct HeaderField {
  std::string HeaderDialogFields::*shown;
  std::string StationSettings::*kept;
  const char* key;  // null: never in the settings file
  Opening opening;
  const char* text;  // the default or the fixed text, see Opening
  // OK copies the dialog's text; otherwise the process keeps what the
  // dialog was given.
  bool taken_back;
  // OK writes the value under `key`.
  bool stored_on_ok;
};

// Every field of the header, once. OK writes the stored ones in this
// order, which is the order of the keys in a new settings file.
constexpr HeaderField kHeaderFields[] = {
    {&HeaderDialogFields::operators, &StationSettings::operators, "Operators",
     Opening::kStoredOrHostCallsign, "", true, true},
    {&HeaderDialogFields::name, &StationSettings::name, "Name",
     Opening::kStored, "", true, true},
    {&HeaderDialogFields::address, &StationSettings::address, "Address",
     Opening::kStored, "", true, true},
    // "Category" and "Contest" are written but never read back: the dialog
    // always opens with the contest's own values.
    {&HeaderDialogFields::category_operator,
     &StationSettings::category_operator, "Category", Opening::kFixed,
     "SINGLE-OP", true, true},
    {&HeaderDialogFields::contest, &StationSettings::contest, "Contest",
     Opening::kFixed, kContestTitle, true, true},
    {&HeaderDialogFields::email, &StationSettings::email, "Email",
     Opening::kStored, "", true, true},
    {&HeaderDialogFields::club, &StationSettings::club, "Club",
     Opening::kStored, "", true, true},
    {&HeaderDialogFields::soapbox, &StationSettings::soapbox, "SoapBox",
     Opening::kStored, "", true, true},
    // CLAIMED is shown, not taken back: the score is GetResult0's to write.
    {&HeaderDialogFields::claimed, &StationSettings::claimed, kClaimedKey,
     Opening::kStored, "", false, false},
    {&HeaderDialogFields::callsign, &StationSettings::callsign, nullptr,
     Opening::kHostCallsign, "", true, false},
    {&HeaderDialogFields::category_band, &StationSettings::category_band,
     nullptr, Opening::kFixed, "ALL", true, false},
    {&HeaderDialogFields::category_power, &StationSettings::category_power,
     nullptr, Opening::kFixed, "HIGH", true, false},
    {&HeaderDialogFields::category_overlay, &StationSettings::category_overlay,
     nullptr, Opening::kLastConfirmed, "", true, false},
    {&HeaderDialogFields::location, &StationSettings::location, nullptr,
     Opening::kLastConfirmed, "", true, false},
};
static_assert(sizeof kHeaderFields / sizeof kHeaderFields[0] == 14,
              "one row for each of the dialog's fourteen fields");

// A field read from the file or written to it has a key.
constexpr bool EveryKeyThatIsUsedIsGiven() {
  for (const HeaderField& field : kHeaderFields) {
    const bool read = field.opening == Opening::kStored ||
                      field.opening == Opening::kStoredOrHostCallsign;
    if ((read || field.stored_on_ok) && field.key == nullptr) return false;
  }
  return true;
}
static_assert(EveryKeyThatIsUsedIsGiven(), "a stored field without its key");

static_assert(sizeof kEscapedCr == 5 && sizeof kEscapedLf == 5,
              "StoredLength counts 4 characters for each line break");

bool IsFileNameSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

// Names that Windows takes for devices whatever follows the first dot:
// "CON.cbr" is the console, not a file.
bool IsReservedDeviceName(std::string_view name) {
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  static constexpr std::string_view kNumbered[] = {"COM", "LPT"};
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  for (std::string_view device : kNumbered) {
    if (upper.size() == 4 && upper.compare(0, 3, device) == 0 &&
        upper[3] >= '1' && upper[3] <= '9') {
      return true;
    }
  }
  return false;
}

// The base of the Cabrillo file name from the host's callsign. Every
// character that Windows refuses in a file name, or that would lead the
// name into another folder, drive or stream, becomes "_"; the blanks at
// either end go first, so a stray line end typed after the call is dropped
// rather than turned into "_". A device name before the first dot gets "_"
// behind it ("CON" gives "CON_", "CON.QQ1" gives "CON_.QQ1").
std::string FileBaseFor(std::string_view callsign) {
  std::string base(callsign);
  for (char& c : base) {
    switch (c) {
      case '/': case '\\': case ':': case '*': case '?': case '"':
      case '<': case '>': case '|':
        c = '_';
        break;
      default:
        break;
    }
  }
  size_t first = 0;
  size_t last = base.size();
  while (first < last && IsFileNameSpace(base[first])) ++first;
  while (last > first && IsFileNameSpace(base[last - 1])) --last;
  base = base.substr(first, last - first);
  for (char& c : base) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code < 0x20) c = '_';
  }
  if (base.empty()) base = kDefaultFileBase;
  const size_t dot = std::min(base.find('.'), base.size());
  if (IsReservedDeviceName(std::string_view(base).substr(0, dot))) {
    base.insert(dot, "_");
  }
  return base;
}

std::string Unescape(std::string_view stored) {
  return ReplaceAll(ReplaceAll(stored, kEscapedCr, "\r"), kEscapedLf, "\n");
}

// Every stored value is escaped, so none can add a line or a key to the
// file; reading undoes the escapes of all of them alike.
std::string ReadSetting(Platform* platform, const char* key,
                        const std::string& default_value) {
  return Unescape(platform->ReadProfileString(kSettingsPath, kSettingsSection,
                                              key, default_value,
                                              kSettingsReadBufferSize));
}

}  // namespace

int EditCabrilloHeader(Platform* platform, HeaderDialog* dialog,
                       StationSettings* settings, std::string_view callsign) {
  // Nothing in `settings` changes before OK: while the dialog is open the
  // host can still call the plug-in, and it must see the settings of the
  // last confirmed edit.
  const std::string host_callsign(callsign);
  HeaderDialogFields fields;
  for (const HeaderField& field : kHeaderFields) {
    std::string& text = fields.*field.shown;
    switch (field.opening) {
      case Opening::kHostCallsign:
        text = host_callsign;
        break;
      case Opening::kStored:
        text = ReadSetting(platform, field.key, field.text);
        break;
      case Opening::kStoredOrHostCallsign:
        text = ReadSetting(platform, field.key, host_callsign);
        break;
      case Opening::kFixed:
        text = field.text;
        break;
      case Opening::kLastConfirmed:
        text = settings->*field.kept;
        break;
    }
  }
  const HeaderDialogFields opened = fields;
  if (dialog->Run(&fields) != DialogResult::kOk) return 0;

  // The file name keeps following the host's callsign.
  settings->file_base = FileBaseFor(callsign);
  for (const HeaderField& field : kHeaderFields) {
    settings->*field.kept =
        field.taken_back ? fields.*field.shown : opened.*field.shown;
  }
  // A write that fails (read-only file, no Plugins folder) loses only the
  // stored copy; the confirmed values still go into this pass's log.
  for (const HeaderField& field : kHeaderFields) {
    if (!field.stored_on_ok) continue;
    platform->WriteProfileString(kSettingsPath, kSettingsSection, field.key,
                                 EscapeSetting(settings->*field.kept));
  }
  return 1;
}

bool IsStoredOnOk(std::string HeaderDialogFields::*field) {
  for (const HeaderField& row : kHeaderFields) {
    if (row.shown == field) return row.stored_on_ok;
  }
  return false;
}

void StoreClaimedScore(Platform* platform, int32_t score) {
  platform->WriteProfileString(kSettingsPath, kSettingsSection, kClaimedKey,
                               std::to_string(score));
}

std::string EscapeSetting(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, "\r", kEscapedCr), "\n", kEscapedLf);
}

std::string ReplaceAll(std::string_view text, std::string_view find,
                       std::string_view replacement, size_t* replacements) {
  size_t count = 0;
  std::string result;
  if (find.empty() || find == replacement) {
    result.assign(text);
  } else {
    result.reserve(text.size());
    size_t pos = 0;
    for (size_t hit = text.find(find); hit != std::string_view::npos;
         hit = text.find(find, pos)) {
      result.append(text.substr(pos, hit - pos));
      result.append(replacement);
      pos = hit + find.size();
      ++count;
    }
    result.append(text.substr(pos));
  }
  if (replacements != nullptr) *replacements = count;
  return result;
}

}  // namespace stats
