// Turns one ADIF record into the QSO arguments that the host hands the plug-in.
#include "adif/adif_qso.h"

namespace stats::adif {
namespace {

std::string_view Trim(std::string_view text) {
  const char* kBlanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string UpperTrimmed(std::string_view text) {
  std::string upper(Trim(text));
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 January 1970 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day) {
  int64_t y = month <= 2 ? year - 1 : year;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t year_of_era = y - era * 400;
  int64_t day_of_year =
      (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

const std::string* FirstOf(const std::vector<AdifField>& fields,
                           std::string_view a, std::string_view b) {
  const std::string* found = FindAdifField(fields, a);
  if (found != nullptr && !found->empty()) return found;
  found = FindAdifField(fields, b);
  if (found != nullptr && !found->empty()) return found;
  return nullptr;
}

std::string FieldText(const AdifRecord& record, std::string_view name) {
  const std::string* data = record.Find(name);
  return data != nullptr ? *data : std::string();
}

// The ADIF band ranges, in Hz, with the host's names for them.
struct BandRange {
  uint32_t low_hz;
  uint32_t high_hz;
  const char* band;
};

constexpr BandRange kBandRanges[] = {
    {1800000, 2000000, "160"},        {3500000, 4000000, "80"},
    {5060000, 5450000, "60"},         {7000000, 7300000, "40"},
    {10100000, 10150000, "30"},       {14000000, 14350000, "20"},
    {18068000, 18168000, "17"},       {21000000, 21450000, "15"},
    {24890000, 24990000, "12"},       {28000000, 29700000, "10"},
    {50000000, 54000000, "6"},        {70000000, 71000000, "4"},
    {144000000, 148000000, "2"},      {222000000, 225000000, "1.25"},
    {420000000, 450000000, "70cm"},   {902000000, 928000000, "33cm"},
    {1240000000, 1300000000, "23cm"},
};

}  // namespace

DateTime QsoDateTime(std::string_view qso_date, std::string_view time_on) {
  const DateTime invalid{0.0, kDateTimeInvalid};
  std::string_view date = Trim(qso_date);
  std::string_view time = Trim(time_on);
  if (date.size() != 8 || !AllDigits(date)) return invalid;
  if ((time.size() != 4 && time.size() != 6) || !AllDigits(time)) {
    return invalid;
  }
  int year = Number(date.substr(0, 4));
  int month = Number(date.substr(4, 2));
  int day = Number(date.substr(6, 2));
  int hour = Number(time.substr(0, 2));
  int minute = Number(time.substr(2, 2));
  int second = time.size() == 6 ? Number(time.substr(4, 2)) : 0;
  if (year < 100 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return invalid;
  }
  int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
  double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
  DateTime result;
  // Before the epoch the whole part still counts days and the fraction is
  // still the time of day, so the fraction moves away from zero.
  result.day_count = days >= 0 ? static_cast<double>(days) + fraction
                               : static_cast<double>(days) - fraction;
  result.status = kDateTimeValid;
  return result;
}

bool FrequencyHz(std::string_view mhz, uint32_t* hz) {
  std::string_view text = Trim(mhz);
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos
                                  ? std::string_view()
                                  : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  if (!AllDigits(whole) || !AllDigits(fraction)) return false;
  // Integer arithmetic on the digits, so 3.512999 is 3512999 Hz exactly.
  uint64_t value = 0;
  for (char c : whole) {
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > UINT32_MAX) return false;  // MHz already beyond any Hz value
  }
  value *= 1000000;
  uint64_t scale = 100000;
  for (size_t i = 0; i < fraction.size() && i < 6; ++i, scale /= 10) {
    value += static_cast<uint64_t>(fraction[i] - '0') * scale;
  }
  if (fraction.size() > 6 && fraction[6] >= '5') ++value;
  if (value > UINT32_MAX) return false;
  *hz = static_cast<uint32_t>(value);
  return true;
}

std::string HostBand(std::string_view adif_band) {
  std::string band(Trim(adif_band));
  size_t unit = band.size();
  while (unit > 0 && !IsDigit(band[unit - 1]) && band[unit - 1] != '.') {
    --unit;
  }
  std::string_view number = std::string_view(band).substr(0, unit);
  std::string suffix = UpperTrimmed(std::string_view(band).substr(unit));
  bool numeric = !number.empty() && IsDigit(number.front()) &&
                 number.find_first_not_of("0123456789.") == std::string::npos;
  if (!numeric) return band;
  if (suffix == "M") return std::string(number);
  if (suffix == "CM") return std::string(number) + "cm";
  if (suffix == "MM") return std::string(number) + "mm";
  return band;
}

std::string BandOfFrequency(uint32_t hz) {
  for (const BandRange& range : kBandRanges) {
    if (hz >= range.low_hz && hz <= range.high_hz) return range.band;
  }
  return std::string();
}

std::string HostMode(std::string_view mode, std::string_view submode) {
  std::string main_mode = UpperTrimmed(mode);
  std::string sub_mode = UpperTrimmed(submode);
  if (main_mode == "CW" || main_mode == "SSB" || main_mode == "RTTY") {
    return main_mode;
  }
  std::string name = sub_mode.empty() ? main_mode : sub_mode;
  // ADIF's PSK submodes (and the old PSK63 mode) are the host's binary PSK.
  if (name == "PSK63") return "BPSK63";
  if (name == "PSK31") return "BPSK31";
  return name;
}

std::string OwnCall(const AdifLog& log, const AdifRecord* record,
                    std::string_view override_call) {
  if (!override_call.empty()) return std::string(override_call);
  const std::string* found = nullptr;
  if (record != nullptr) {
    found = FirstOf(record->fields, "STATION_CALLSIGN", "OPERATOR");
  }
  if (found == nullptr) {
    found = FirstOf(log.header, "STATION_CALLSIGN", "OPERATOR");
  }
  return found != nullptr ? *found : std::string();
}

AdifQso MapQso(const AdifLog& log, const AdifRecord& record,
               std::string_view override_call) {
  AdifQso qso;
  qso.my_call = OwnCall(log, &record, override_call);
  qso.call = FieldText(record, "CALL");
  qso.prefix = FieldText(record, "PFX");
  qso.mode = HostMode(FieldText(record, "MODE"), FieldText(record, "SUBMODE"));
  qso.rst_sent = FieldText(record, "RST_SENT");
  qso.rst_rcvd = FieldText(record, "RST_RCVD");
  qso.exch_sent = FieldText(record, "STX_STRING");
  qso.exch_rcvd = FieldText(record, "SRX_STRING");
  qso.time =
      QsoDateTime(FieldText(record, "QSO_DATE"), FieldText(record, "TIME_ON"));
  if (!FrequencyHz(FieldText(record, "FREQ"), &qso.freq_hz)) qso.freq_hz = 0;
  qso.band = HostBand(FieldText(record, "BAND"));
  if (qso.band.empty()) qso.band = BandOfFrequency(qso.freq_hz);
  return qso;
}

}  // namespace stats::adif
