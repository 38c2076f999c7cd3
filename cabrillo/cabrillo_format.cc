// The Cabrillo 3.0 tables: mode codes, categories, VHF band names.
#include "cabrillo/cabrillo_format.h"

#include "base/ascii.h"
#include "contest/band_plan.h"

namespace stats {
namespace {

constexpr std::string_view kAssisted[] = {"ASSISTED", "NON-ASSISTED"};
constexpr std::string_view kBand[] = {
    "ALL",  "160M", "80M",  "40M",   "20M",        "15M",        "10M",
    "6M",   "4M",   "2M",   "222",   "432",        "902",        "1.2G",
    "2.3G", "3.4G", "5.7G", "10G",   "24G",        "47G",        "75G",
    "122G", "134G", "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"};
constexpr std::string_view kMode[] = {"CW",  "DIGI", "FM",
                                      "RTTY", "SSB", "MIXED"};
constexpr std::string_view kOperator[] = {"SINGLE-OP", "MULTI-OP",
                                          "CHECKLOG"};
constexpr std::string_view kPower[] = {"HIGH", "LOW", "QRP"};
constexpr std::string_view kStation[] = {
    "DISTRIBUTED", "FIXED",      "MOBILE", "PORTABLE", "ROVER",
    "ROVER-LIMITED", "ROVER-UNLIMITED", "EXPEDITION", "HQ", "SCHOOL",
    "EXPLORER"};
constexpr std::string_view kTime[] = {"6-HOURS", "8-HOURS", "12-HOURS",
                                      "24-HOURS"};
constexpr std::string_view kTransmitter[] = {"ONE", "TWO", "LIMITED",
                                             "UNLIMITED", "SWL"};
constexpr std::string_view kOverlay[] = {"CLASSIC",  "ROOKIE",
                                         "TB-WIRES", "YOUTH",
                                         "NOVICE-TECH", "OVER-50"};

// N is deduced from the array, so each category's value_count always matches its table.
template <size_t N>
constexpr CabrilloCategory Category(std::string_view tag,
                                    const std::string_view (&values)[N]) {
  return CabrilloCategory{tag, values, N};
}

// Searched in order by FindCabrilloCategory; the reader consults it only for tags that begin with
// kCategoryTagPrefix.
constexpr CabrilloCategory kCategories[] = {
    Category("CATEGORY-ASSISTED", kAssisted),
    Category("CATEGORY-BAND", kBand),
    Category("CATEGORY-MODE", kMode),
    Category("CATEGORY-OPERATOR", kOperator),
    Category("CATEGORY-POWER", kPower),
    Category("CATEGORY-STATION", kStation),
    Category("CATEGORY-TIME", kTime),
    Category("CATEGORY-TRANSMITTER", kTransmitter),
    Category("CATEGORY-OVERLAY", kOverlay),
};

// The VHF band names a frequency field may hold instead of kHz, with the
// frequency inside the band that the band plan names.
struct VhfBandName {
  std::string_view cabrillo;
  int32_t khz_in_band;
};
// Matched before any digit reading in BandOfCabrilloFrequency, so a field of "50" or "144" reads
// as that VHF band, not as 50 or 144 kHz.
constexpr VhfBandName kVhfBandNames[] = {
    {"50", 50000},   {"70", 70000},   {"144", 144000}, {"222", 222000},
    {"432", 432000}, {"902", 902000}, {"1.2G", 1240000},
};

// Longer digit strings are no band in kHz at all, Hz included.
constexpr size_t kLongestKhzField = 7;

}  // namespace

// IsPsk63 is asked first; every other mode but SSB, CW included, writes "CW".
std::string_view CabrilloModeCode(ContestMode mode) {
  if (IsPsk63(mode)) return "PM";
  return mode == ContestMode::kSsb ? "PH" : "CW";
}

// On false, *mode is left as it was.
bool ContestModeOfCabrilloCode(std::string_view code, ContestMode* mode) {
  if (code == "CW") {
    *mode = ContestMode::kCw;
  } else if (code == "PM" || code == "DG") {
    *mode = ContestMode::kBpsk63;
  } else if (code == "PH") {
    *mode = ContestMode::kSsb;
  } else {
    return false;
  }
  return true;
}

// Linear scan over the nine categories without regard to case; the first match wins.
const CabrilloCategory* FindCabrilloCategory(std::string_view tag) {
  for (const CabrilloCategory& category : kCategories) {
    if (EqualsIgnoringAsciiCase(tag, category.tag)) return &category;
  }
  return nullptr;
}

// Compares against each of the category's values without regard to case; no table holds an empty
// value, so an empty value matches none.
bool IsCabrilloCategoryValue(const CabrilloCategory& category,
                             std::string_view value) {
  for (size_t i = 0; i < category.value_count; ++i) {
    if (EqualsIgnoringAsciiCase(value, category.values[i])) return true;
  }
  return false;
}

// *is_number starts false and *khz is written only for a digit field; a VHF band name leaves *khz
// untouched.
std::string_view BandOfCabrilloFrequency(std::string_view field, int32_t* khz,
                                         bool* is_number) {
  *is_number = false;
  for (const VhfBandName& name : kVhfBandNames) {
    if (EqualsIgnoringAsciiCase(field, name.cabrillo)) {
      return BandOfKhz(name.khz_in_band);
    }
  }
  // A digit field of at most seven characters sums to at most 9,999,999 kHz, which fits int32_t.
  // "7025" gives *khz = 7025 and the band BandOfKhz finds for it; "12345678" returns an empty view
  // with *is_number false and *khz unchanged.
  if (!AllDigits(field) || field.size() > kLongestKhzField) return {};
  int32_t value = 0;
  for (char c : field) value = value * 10 + (c - '0');
  *khz = value;
  *is_number = true;
  // A number with no band in the plan still sets *is_number, so a caller can tell a number outside
  // the bands from a text that is no number.
  return BandOfKhz(value);
}

}  // namespace stats
