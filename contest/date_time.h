// The host's 12-byte date-time value (an OLE automation date and a status)
// and its calendar form.
#ifndef STATS_CONTEST_DATE_TIME_H_
#define STATS_CONTEST_DATE_TIME_H_

#include <cstdint>
#include <string>

namespace stats {

enum DateTimeStatus : int32_t {
  kDateTimeValid = 0,
  kDateTimeInvalid = 1,
  kDateTimeNull = 2,
};

struct DateTime {
  // Days since 30 December 1899 00:00. The whole part counts days (negative
  // before that date); the fraction is the time of day whatever the sign, so
  // -1.25 is 06:00 on 29 December 1899.
  double day_count = 0.0;
  int32_t status = kDateTimeValid;
};

// Size of the host's value: the status follows the double with no gap.
inline constexpr int kHostDateTimeSize = 12;

// Copies the host's 12 bytes. A null pointer reads as a null date-time.
DateTime ReadHostDateTime(const void* host_value);
// Writes the 12-byte host form, as the benchmarks and fuzz targets hand it
// to the exports.
void WriteHostDateTime(const DateTime& value, void* host_value);

struct CalendarTime {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59
};

// Converts to the calendar after rounding the time of day to the nearest
// second. Returns false when the status is not valid, the day count is not a
// finite number, or the rounded moment lies outside 1 January 100 to
// 31 December 9999 (the range of the OLE date conversion).
bool ToCalendarTime(const DateTime& value, CalendarTime* out);

// The inverse for whole seconds, without checks; used where the calendar
// time is known to be real (the tests, the benchmarks).
DateTime FromCalendarTime(const CalendarTime& time);

// True iff `time` is a real moment the host's date type can hold: a date of
// the Gregorian calendar (20120229 is, 20110229 is not) in the years 100 to
// 9999, hour 0-23, minute and second 0-59.
bool IsCalendarTime(const CalendarTime& time);

// Reads a moment given by its calendar fields (a log's date and time).
// Returns the host's date-time of that moment, status valid, when
// IsCalendarTime holds; else status invalid and day count 0.
DateTime DateTimeOfCalendar(const CalendarTime& time);

// Whole minutes since 1970-01-01 00:00 UTC (negative before), seconds
// dropped. REQUIRES: IsCalendarTime(time).
int64_t UtcMinuteOf(const CalendarTime& time);

// The proleptic Gregorian calendar by days since 1 January 1970: the day of
// a date, and the date of a day.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
void CivilFromDays(int64_t days, int* year, int* month, int* day);

// "yyyy-mm-dd hhmm" of the rounded moment, or an empty text when the value
// has no calendar form.
std::string FormatQsoTimeStamp(const DateTime& value);

// Hour 0-23 of the rounded moment, or -1 when the value has no calendar form.
int QsoHour(const DateTime& value);

}  // namespace stats

#endif  // STATS_CONTEST_DATE_TIME_H_
