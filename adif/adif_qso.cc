// Turns one ADIF record into the QSO arguments that the host hands the plug-in.
#include "adif/adif_qso.h"

#include "base/ascii.h"
#include "contest/band_plan.h"

namespace stats::adif {
namespace {

std::string UpperTrimmed(std::string_view text) {
  return AsciiUpper(TrimAscii(text));
}

// Callers pass only two- or four-character runs already checked by AllDigits, so the value stays
// small; for example "2012" gives 2012.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// An empty field counts as absent, so a `<STATION_CALLSIGN:0>` falls through to `b`; returns null
// when neither name has data.
const std::string* FirstOf(const std::vector<AdifField>& fields,
                           std::string_view a, std::string_view b) {
  const std::string* found = FindAdifField(fields, a);
  if (found != nullptr && !found->empty()) return found;
  found = FindAdifField(fields, b);
  if (found != nullptr && !found->empty()) return found;
  return nullptr;
}

// A missing field gives an empty text; data is copied as written, with no trimming or case change.
std::string FieldText(const AdifRecord& record, std::string_view name) {
  const std::string* data = record.Find(name);
  return data != nullptr ? *data : std::string();
}

}  // namespace

DateTime QsoDateTime(std::string_view qso_date, std::string_view time_on) {
  const DateTime invalid{0.0, kDateTimeInvalid};
  std::string_view date = TrimAscii(qso_date);
  std::string_view time = TrimAscii(time_on);
  // Only the shape is checked here; impossible dates such as month 13 or 31 April, and years
  // outside the host range, are refused by DateTimeOfCalendar.
  if (date.size() != 8 || !AllDigits(date)) return invalid;
  if ((time.size() != 4 && time.size() != 6) || !AllDigits(time)) {
    return invalid;
  }
  CalendarTime moment;
  moment.year = Number(date.substr(0, 4));
  moment.month = Number(date.substr(4, 2));
  moment.day = Number(date.substr(6, 2));
  moment.hour = Number(time.substr(0, 2));
  moment.minute = Number(time.substr(2, 2));
  // HHMM has no seconds, so "0705" gives 07:05:00.
  moment.second = time.size() == 6 ? Number(time.substr(4, 2)) : 0;
  return DateTimeOfCalendar(moment);
}

bool FrequencyHz(std::string_view mhz, uint32_t* hz) {
  std::string_view text = TrimAscii(mhz);
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos
                                  ? std::string_view()
                                  : text.substr(point + 1);
  // Refuses "" and "."; signs, commas and a second point fail AllDigits below, since "14.0.25"
  // leaves "0.25" as the fraction.
  if (whole.empty() && fraction.empty()) return false;
  // Either part may be empty (".5", "14."), not both.
  if ((!whole.empty() && !AllDigits(whole)) ||
      (!fraction.empty() && !AllDigits(fraction))) {
    return false;
  }
  // Integer arithmetic on the digits, so 3.512999 is 3512999 Hz exactly.
  uint64_t value = 0;
  for (char c : whole) {
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checked per digit so the 64-bit value cannot overflow on very long digit strings such as
    // twenty nines.
    if (value > UINT32_MAX) return false;  // MHz already beyond any Hz value
  }
  // For example "14.025": 14 becomes 14000000, then the digits 0, 2 and 5 times 100000, 10000 and
  // 1000 add 25000, giving 14025000.
  value *= 1000000;
  uint64_t scale = 100000;
  for (size_t i = 0; i < fraction.size() && i < 6; ++i, scale /= 10) {
    value += static_cast<uint64_t>(fraction[i] - '0') * scale;
  }
  // Only the seventh fraction digit decides rounding, half up, and later digits are ignored:
  // 3.5129995 gives 3513000 and 3.5129994 gives 3512999.
  if (fraction.size() > 6 && fraction[6] >= '5') ++value;
  // Rounding can carry past the limit, so "4294.9672955" fails here although its digits passed.
  if (value > UINT32_MAX) return false;
  *hz = static_cast<uint32_t>(value);
  return true;
}

std::string HostBand(std::string_view adif_band) {
  std::string band(TrimAscii(adif_band));
  size_t unit = band.size();
  // Walks back over the trailing unit letters: "1.25m" splits into "1.25" and "m", and " cm" after
  // "70" still upper-trims to "CM".
  while (unit > 0 && !IsAsciiDigit(band[unit - 1]) && band[unit - 1] != '.') {
    --unit;
  }
  std::string_view number = std::string_view(band).substr(0, unit);
  std::string suffix = UpperTrimmed(std::string_view(band).substr(unit));
  // The number must start with a digit, so "m", "submm" and ".5m" come back unchanged.
  bool numeric = !number.empty() && IsAsciiDigit(number.front()) &&
                 number.find_first_not_of("0123456789.") == std::string::npos;
  if (!numeric) return band;
  if (suffix == "M") return std::string(number);
  if (suffix == "CM") return std::string(number) + "cm";
  if (suffix == "MM") return std::string(number) + "mm";
  // A bare number such as "80" has an empty suffix and also returns unchanged.
  return band;
}

std::string HostMode(std::string_view mode, std::string_view submode) {
  std::string main_mode = UpperTrimmed(mode);
  std::string sub_mode = UpperTrimmed(submode);
  // Checked before the submode so USB, LSB or PCW collapse into their main mode.
  if (main_mode == "CW" || main_mode == "SSB" || main_mode == "RTTY") {
    return main_mode;
  }
  // "MFSK" with "FT4" gives "FT4"; "PSK" with no submode stays "PSK".
  std::string name = sub_mode.empty() ? main_mode : sub_mode;
  // ADIF's PSK submodes (and the old PSK63 mode) are the host's binary PSK.
  if (name == "PSK63") return "BPSK63";
  if (name == "PSK31") return "BPSK31";
  return name;
}

std::string OwnCall(const AdifLog& log, const AdifRecord* record,
                    std::string_view override_call) {
  // The override beats every field in the record and header.
  if (!override_call.empty()) return std::string(override_call);
  const std::string* found = nullptr;
  if (record != nullptr) {
    found = FirstOf(record->fields, "STATION_CALLSIGN", "OPERATOR");
  }
  // The header is read only when the record is null or has neither field with data.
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
  // A freq_hz of 0 marks FREQ as missing or malformed.
  if (!FrequencyHz(FieldText(record, "FREQ"), &qso.freq_hz)) qso.freq_hz = 0;
  qso.band = HostBand(FieldText(record, "BAND"));
  // Used only when BAND is missing or blank; a present BAND wins even when it disagrees with FREQ.
  if (qso.band.empty()) qso.band = std::string(BandOfHz(qso.freq_hz));
  return qso;
}

}  // namespace stats::adif
