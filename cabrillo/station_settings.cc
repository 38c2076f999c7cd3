// The station's Cabrillo header, kept in "Plugins\ZORMI.ini" between runs.
#include "cabrillo/station_settings.h"

#include "contest/contest_rules.h"
#include "platform/platform.h"

namespace stats {
namespace {

constexpr char kDefaultCategoryOperator[] = "SINGLE-OP";
constexpr char kDefaultCategoryBand[] = "ALL";
constexpr char kDefaultCategoryPower[] = "HIGH";
constexpr char kDefaultFileBase[] = "ZORMI";

// A profile value holds no line break, so the multi-line fields are stored
// with their CR and LF spelled out.
constexpr char kEscapedCr[] = "<CR>";
constexpr char kEscapedLf[] = "<LF>";

bool IsFileNameSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

// The base of the Cabrillo file name from the host's callsign. Every
// character that Windows refuses in a file name, or that would lead the
// name into another folder, drive or stream, becomes "_"; the blanks at
// either end go first, so a stray line end typed after the call is dropped
// rather than turned into "_".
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
  return base;
}

std::string Unescape(std::string_view stored) {
  return ReplaceAll(ReplaceAll(stored, kEscapedCr, "\r"), kEscapedLf, "\n");
}

std::string Escape(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, "\r", kEscapedCr), "\n", kEscapedLf);
}

// The form in which the writer prints a multi-line value after its tag:
// each further line carries the tag again. A lone LF joins its lines.
std::string CabrilloForm(std::string_view escaped, std::string_view tag) {
  std::string line_break = "\r\n";
  line_break.append(tag);
  return ReplaceAll(ReplaceAll(escaped, kEscapedCr, line_break), kEscapedLf,
                    "");
}

std::string ReadSetting(Platform* platform, const char* key,
                        const std::string& default_value) {
  return platform->ReadProfileString(kSettingsPath, kSettingsSection, key,
                                     default_value, kSettingsReadBufferSize);
}

}  // namespace

int EditCabrilloHeader(Platform* platform, HeaderDialog* dialog,
                       StationSettings* settings, std::string_view callsign) {
  settings->callsign.assign(callsign);
  settings->file_base = FileBaseFor(callsign);
  settings->operators = ReadSetting(platform, "Operators", settings->callsign);
  settings->name = ReadSetting(platform, "Name", "");
  settings->address = Unescape(ReadSetting(platform, "Address", ""));
  settings->claimed = ReadSetting(platform, "Claimed", "");
  settings->contest = kContestTitle;
  settings->category_operator = kDefaultCategoryOperator;
  settings->category_band = kDefaultCategoryBand;
  settings->category_power = kDefaultCategoryPower;
  settings->email = ReadSetting(platform, "Email", "");
  settings->club = ReadSetting(platform, "Club", "");
  settings->soapbox = Unescape(ReadSetting(platform, "SoapBox", ""));

  HeaderDialogFields fields;
  fields.callsign.assign(callsign);
  fields.claimed = settings->claimed;
  fields.club = settings->club;
  fields.category_operator = settings->category_operator;
  fields.contest = settings->contest;
  fields.email = settings->email;
  fields.name = settings->name;
  fields.operators = settings->operators;
  fields.soapbox = settings->soapbox;
  fields.address = settings->address;
  fields.category_band = settings->category_band;
  fields.category_power = settings->category_power;
  fields.category_overlay = settings->category_overlay;
  fields.location = settings->location;
  if (dialog->Run(&fields) != DialogResult::kOk) return 0;

  // CLAIMED is shown, not taken back: the score is GetResult0's to write.
  // The file name keeps following the host's callsign.
  settings->callsign = fields.callsign;
  settings->operators = fields.operators;
  settings->category_band = fields.category_band;
  settings->category_operator = fields.category_operator;
  settings->name = fields.name;
  settings->address = Escape(fields.address);
  settings->category_power = fields.category_power;
  settings->contest = fields.contest;
  settings->email = fields.email;
  settings->club = fields.club;
  settings->soapbox = Escape(fields.soapbox);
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
                                 setting.value);
  }

  settings->soapbox = CabrilloForm(settings->soapbox, "SOAPBOX: ");
  settings->address = CabrilloForm(settings->address, "ADDRESS: ");
  settings->qso_lines.clear();
  return 1;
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
