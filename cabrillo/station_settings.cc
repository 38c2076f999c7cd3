// The station's Cabrillo header, kept in "Plugins\ZORMI.ini" between runs.
#include "cabrillo/station_settings.h"

#include <algorithm>

#include "contest/contest_rules.h"
#include "platform/platform.h"

namespace stats {
namespace {

constexpr char kDefaultCategoryOperator[] = "SINGLE-OP";
constexpr char kDefaultCategoryBand[] = "ALL";
constexpr char kDefaultCategoryPower[] = "HIGH";
constexpr char kDefaultFileBase[] = "ZORMI";
// The score of the latest GetResult0, shown in the dialog's CLAIMED field.
constexpr char kClaimedKey[] = "Claimed";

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
  HeaderDialogFields fields;
  fields.callsign.assign(callsign);
  fields.operators = ReadSetting(platform, "Operators", fields.callsign);
  fields.name = ReadSetting(platform, "Name", "");
  fields.address = ReadSetting(platform, "Address", "");
  fields.claimed = ReadSetting(platform, kClaimedKey, "");
  fields.contest = kContestTitle;
  fields.category_operator = kDefaultCategoryOperator;
  fields.category_band = kDefaultCategoryBand;
  fields.category_power = kDefaultCategoryPower;
  fields.email = ReadSetting(platform, "Email", "");
  fields.club = ReadSetting(platform, "Club", "");
  fields.soapbox = ReadSetting(platform, "SoapBox", "");
  fields.category_overlay = settings->category_overlay;
  fields.location = settings->location;
  const std::string claimed = fields.claimed;
  if (dialog->Run(&fields) != DialogResult::kOk) return 0;

  // CLAIMED is shown, not taken back: the score is GetResult0's to write.
  // The file name keeps following the host's callsign.
  settings->file_base = FileBaseFor(callsign);
  settings->claimed = claimed;
  settings->callsign = fields.callsign;
  settings->operators = fields.operators;
  settings->category_band = fields.category_band;
  settings->category_operator = fields.category_operator;
  settings->name = fields.name;
  settings->address = fields.address;
  settings->category_power = fields.category_power;
  settings->contest = fields.contest;
  settings->email = fields.email;
  settings->club = fields.club;
  settings->soapbox = fields.soapbox;
  settings->location = fields.location;
  settings->category_overlay = fields.category_overlay;

  // A write that fails (read-only file, no Plugins folder) loses only the
  // stored copy; the confirmed values still go into this pass's log.
  const struct {
    const char* key;
    const std::string& value;
  } stored[] = {
      {"Operators", settings->operators},
      {"Name", settings->name},
      {"Address", settings->address},
      {"Category", settings->category_operator},
      {"Contest", settings->contest},
      {"Email", settings->email},
      {"Club", settings->club},
      {"SoapBox", settings->soapbox},
  };
  for (const auto& setting : stored) {
    platform->WriteProfileString(kSettingsPath, kSettingsSection, setting.key,
                                 EscapeSetting(setting.value));
  }
  return 1;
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
