// Tests of the OLE date conversion behind time stamps and tour hours.
#include "contest/date_time.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace stats {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

DateTime Valid(double day_count) { return DateTime{day_count, kDateTimeValid}; }

TEST(DateTimeTest, TimeStampsAndHours) {
  struct Case {
    const char* what;
    DateTime value;
    const char* stamp;
    int hour;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      // 40971 is 3 March 2012; the seconds are not written.
      {"07:05:40", Valid(40971 + (7 * 3600 + 5 * 60 + 40) * kSecond),
       "2012-03-03 0705", 7},
      // Rounded to the nearest second before the hour is taken.
      {"13:59:59.6", Valid(40971 + (14 * 3600 - 0.4) * kSecond),
       "2012-03-03 1400", 14},
      {"13:59:59.4", Valid(40971 + (14 * 3600 - 0.6) * kSecond),
       "2012-03-03 1359", 13},
      // 23:59:59.6 rounds into the next day, past the month's end.
      {"midnight carry", Valid(40968 + (86400 - 0.4) * kSecond),
       "2012-03-01 0000", 0},
      {"epoch", Valid(0.0), "1899-12-30 0000", 0},
      // Negative days: the fraction still counts forward from midnight.
      {"-1.25", Valid(-1.25), "1899-12-29 0600", 6},
      {"-0.5", Valid(-0.5), "1899-12-30 1200", 12},
      {"leap day", Valid(36585.5), "2000-02-29 1200", 12},
      {"first day", Valid(-657434.0), "0100-01-01 0000", 0},
      {"last second", Valid(2958465 + 86399 * kSecond), "9999-12-31 2359", 23},
      // Nothing outside 1 January 100 to 31 December 9999.
      {"before range", Valid(-657435.0), "", -1},
      {"after range", Valid(2958466.0), "", -1},
      {"rounds past range", Valid(2958465 + (86400 - 0.4) * kSecond), "", -1},
      {"huge", Valid(1e300), "", -1},
      {"NaN", Valid(nan), "", -1},
      {"infinity", Valid(inf), "", -1},
      {"minus infinity", Valid(-inf), "", -1},
      {"invalid status", DateTime{40971.5, kDateTimeInvalid}, "", -1},
      {"null status", DateTime{40971.5, kDateTimeNull}, "", -1},
      {"unknown status", DateTime{40971.5, 7}, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FormatQsoTimeStamp(c.value), c.stamp);
    EXPECT_EQ(QsoHour(c.value), c.hour);
  }
}

TEST(DateTimeTest, HostFormIsTwelveBytesWithoutGap) {
  unsigned char bytes[kHostDateTimeSize + 4];
  std::memset(bytes, 0xEE, sizeof bytes);
  const double day = 40971.25;
  std::memcpy(bytes, &day, 8);
  const int32_t status = kDateTimeInvalid;
  std::memcpy(bytes + 8, &status, 4);

  // Read from an odd address, as a packed host structure may lie.
  unsigned char shifted[sizeof bytes + 1];
  std::memcpy(shifted + 1, bytes, sizeof bytes);
  const DateTime read = ReadHostDateTime(shifted + 1);
  EXPECT_EQ(read.day_count, day);
  EXPECT_EQ(read.status, kDateTimeInvalid);

  unsigned char written[sizeof bytes];
  std::memset(written, 0xEE, sizeof written);
  WriteHostDateTime(read, written);
  EXPECT_EQ(std::memcmp(written, bytes, sizeof bytes), 0);  // 4 bytes past untouched

  EXPECT_EQ(ReadHostDateTime(nullptr).status, kDateTimeNull);
}

TEST(DateTimeTest, CalendarRoundTrip) {
  for (const CalendarTime& t :
       {CalendarTime{2012, 2, 23, 14, 5, 0}, CalendarTime{1899, 12, 29, 6, 0, 0},
        CalendarTime{1800, 7, 4, 23, 59, 59}, CalendarTime{2026, 12, 13, 0, 0, 1}}) {
    CalendarTime back;
    ASSERT_TRUE(ToCalendarTime(FromCalendarTime(t), &back));
    EXPECT_EQ(std::make_tuple(back.year, back.month, back.day, back.hour,
                              back.minute, back.second),
              std::make_tuple(t.year, t.month, t.day, t.hour, t.minute,
                              t.second));
  }
}

// A log's calendar fields read straight into the host's date-time: a real
// moment is the same value FromCalendarTime makes, anything else invalid.
TEST(DateTimeTest, CalendarFieldsReadIntoTheHostsValue) {
  struct Case {
    const char* what;
    CalendarTime time;
    bool valid;
    int64_t utc_minute;  // when valid
  };
  const Case kCases[] = {
      {"contest day", {2012, 3, 3, 14, 5, 12}, true, 22179725},
      {"leap day", {2012, 2, 29, 0, 0, 0}, true, 22174560},
      {"no leap day in 2011", {2011, 2, 29, 0, 0, 0}, false, 0},
      {"no leap day in 1900", {1900, 2, 29, 0, 0, 0}, false, 0},
      {"leap day in 2000", {2000, 2, 29, 23, 59, 59}, true, 15864479},
      // Before 1970 the minutes count back; the moment is real all the same.
      {"1969-12-31 23:59", {1969, 12, 31, 23, 59, 0}, true, -1},
      {"hour 24", {2012, 3, 3, 24, 0, 0}, false, 0},
      {"minute 60", {2012, 3, 3, 14, 60, 0}, false, 0},
      {"month 13", {2012, 13, 1, 0, 0, 0}, false, 0},
      {"day 0", {2012, 3, 0, 0, 0, 0}, false, 0},
      {"year 99", {99, 12, 31, 0, 0, 0}, false, 0},
      {"year 10000", {10000, 1, 1, 0, 0, 0}, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsCalendarTime(c.time), c.valid);
    const DateTime value = DateTimeOfCalendar(c.time);
    if (!c.valid) {
      EXPECT_EQ(value.status, kDateTimeInvalid);
      EXPECT_EQ(value.day_count, 0.0);
      continue;
    }
    EXPECT_EQ(value.status, kDateTimeValid);
    const DateTime expected = FromCalendarTime(c.time);
    EXPECT_EQ(std::memcmp(&value.day_count, &expected.day_count,
                          sizeof value.day_count),
              0);
    EXPECT_EQ(UtcMinuteOf(c.time), c.utc_minute);
    CalendarTime back;
    ASSERT_TRUE(ToCalendarTime(value, &back));
    EXPECT_EQ(back.year, c.time.year);
    EXPECT_EQ(back.minute, c.time.minute);
  }
}

}  // namespace
}  // namespace stats
