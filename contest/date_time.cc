// Calendar arithmetic for OLE automation dates, without the platform.
#include "contest/date_time.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace stats {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Day numbers of 1 January 100 and 31 December 9999 counted from 30 December
// 1899, the limits of the OLE date conversion.
constexpr int64_t kFirstDay = -657434;
constexpr int64_t kLastDay = 2958465;
// Day number of 30 December 1899 counted from 1 January 1970.
constexpr int64_t kOleEpochFromUnixEpoch = -25569;

}  // namespace

// Shifts the count to start on 1 March 0000, which is 719468 days before 1970-01-01, so each leap
// day falls at the end of its year. An era is 400 years of 146097 days, floored for negative
// counts. For z = 0: z becomes 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, d 1, m 1, so
// the result is 1970-01-01.
void CivilFromDays(int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(yoe + era * 400 + (m <= 2));
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months 13 and 14 of the year before, so each year starts in
  // March, as in CivilFromDays.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime ReadHostDateTime(const void* host_value) {
  DateTime value;
  if (host_value == nullptr) {
    value.status = kDateTimeNull;
    return value;
  }
  // Bytes 0 to 7 are read as the double and bytes 8 to 11 as the status. memcpy lets the host's
  // pointer have any alignment.
  const auto* bytes = static_cast<const unsigned char*>(host_value);
  std::memcpy(&value.day_count, bytes, sizeof value.day_count);
  std::memcpy(&value.status, bytes + 8, sizeof value.status);
  return value;
}

void WriteHostDateTime(const DateTime& value, void* host_value) {
  auto* bytes = static_cast<unsigned char*>(host_value);
  std::memcpy(bytes, &value.day_count, sizeof value.day_count);
  std::memcpy(bytes + 8, &value.status, sizeof value.status);
}

bool ToCalendarTime(const DateTime& value, CalendarTime* out) {
  if (value.status != kDateTimeValid || !std::isfinite(value.day_count)) {
    return false;
  }
  // Reject far-away values before any integer conversion.
  if (value.day_count < kFirstDay - 1 || value.day_count > kLastDay + 1) {
    return false;
  }
  // The fraction is taken as an absolute value because it counts forward from midnight whatever
  // the sign. For -1.25, whole is -1 and fraction 0.25, which gives day -1 at 06:00.
  const double whole = std::trunc(value.day_count);
  const double fraction = std::fabs(value.day_count - whole);
  int64_t day = static_cast<int64_t>(whole);
  int64_t seconds = std::llround(fraction * kSecondsPerDay);
  if (seconds >= kSecondsPerDay) {  // 23:59:59.6 rounds into the next day
    seconds -= kSecondsPerDay;
    day += 1;
  }
  // The range is checked again after the rollover, since rounding can push the last day's
  // 23:59:59.6 past kLastDay.
  if (day < kFirstDay || day > kLastDay) return false;
  // Adding -25569 turns the OLE day into the count from 1970 that CivilFromDays expects.
  CivilFromDays(day + kOleEpochFromUnixEpoch, &out->year, &out->month,
                &out->day);
  out->hour = static_cast<int>(seconds / 3600);
  out->minute = static_cast<int>(seconds / 60 % 60);
  out->second = static_cast<int>(seconds % 60);
  return true;
}

DateTime FromCalendarTime(const CalendarTime& time) {
  // 1970-01-01 gives 0 - (-25569), which is OLE day 25569.
  const int64_t day =
      DaysFromCivil(time.year, time.month, time.day) - kOleEpochFromUnixEpoch;
  const double fraction =
      (time.hour * 3600.0 + time.minute * 60.0 + time.second) / kSecondsPerDay;
  DateTime value;
  // Before the epoch the fraction still counts forward from midnight, so it
  // is subtracted from a negative whole part.
  value.day_count = day >= 0 ? day + fraction : day - fraction;
  // 29 December 1899 06:00 has day -1 and fraction 0.25, giving -1.25. 30 December 1899 is day 0
  // and takes the positive branch.
  return value;
}

bool IsCalendarTime(const CalendarTime& t) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12 ||
      t.day < 1) {
    return false;
  }
  // By the Gregorian rule 1900 is not a leap year and 2000 is.
  const bool leap =
      (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  const int days_in_month = t.month == 2 && leap ? 29 : kDays[t.month - 1];
  return t.day <= days_in_month && t.hour >= 0 && t.hour <= 23 &&
         t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

DateTime DateTimeOfCalendar(const CalendarTime& time) {
  // Day count 0 with status invalid, so ToCalendarTime refuses it later.
  if (!IsCalendarTime(time)) return DateTime{0.0, kDateTimeInvalid};
  return FromCalendarTime(time);
}

int64_t UtcMinuteOf(const CalendarTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 24 * 60 + t.hour * 60 +
         t.minute;
}

std::string FormatQsoTimeStamp(const DateTime& value) {
  CalendarTime t;
  if (!ToCalendarTime(value, &t)) return std::string();
  // ToCalendarTime keeps the year within 100 to 9999, so the longest text, "9999-12-31 2359", is
  // 15 characters plus NUL.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d", t.year, t.month,
                t.day, t.hour, t.minute);
  return text;
}

int QsoHour(const DateTime& value) {
  CalendarTime t;
  // -1 can never be a real hour, so callers can tell a failed conversion apart.
  return ToCalendarTime(value, &t) ? t.hour : -1;
}

}  // namespace stats
