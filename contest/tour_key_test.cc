// Tests of the tour key of a finished log, beside the plug-in's own check
// of a typed call, which reads the same rule with the exact mode.
#include "contest/tour_key.h"

#include <string>

#include "contest/date_time.h"
#include "contest/qso_table.h"
#include "gtest/gtest.h"

namespace stats {
namespace {

// Minutes since 1970 of 2012-03-03 at the given time.
int64_t At(int hour, int minute) {
  return UtcMinuteOf(CalendarTime{2012, 3, 3, hour, minute, 0});
}

TEST(TourKeyTest, OneTourPerCallBandModeAndClockHour) {
  const TourKey first = MakeTourKey("QQ9ZZZ", "80", ContestMode::kCw, At(14, 5));
  struct Case {
    const char* what;
    TourKey other;
    bool same;
  };
  const Case kCases[] = {
      {"the hour's last minute",
       MakeTourKey("QQ9ZZZ", "80", ContestMode::kCw, At(14, 59)), true},
      {"the next hour", MakeTourKey("QQ9ZZZ", "80", ContestMode::kCw, At(15, 0)),
       false},
      // The same station in small letters.
      {"call in another case",
       MakeTourKey("qq9zzz", "80", ContestMode::kCw, At(14, 30)), true},
      {"another call", MakeTourKey("QQ9ZZY", "80", ContestMode::kCw, At(14, 30)),
       false},
      {"another band", MakeTourKey("QQ9ZZZ", "40", ContestMode::kCw, At(14, 30)),
       false},
      {"another mode", MakeTourKey("QQ9ZZZ", "80", ContestMode::kSsb, At(14, 30)),
       false},
      {"the same hour a day later",
       MakeTourKey("QQ9ZZZ", "80", ContestMode::kCw, At(14, 5) + 24 * 60),
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SameTour(first, c.other), c.same);
    if (c.same) {
      EXPECT_EQ(TourHash(first), TourHash(c.other));
    }
  }
  // Before 1970 an hour still runs from minute 0 to minute 59.
  EXPECT_EQ(TourHourOf(-1), -1);
  EXPECT_EQ(TourHourOf(-60), -1);
  EXPECT_EQ(TourHourOf(-61), -2);
  EXPECT_EQ(TourHourOf(59), 0);
}

// After the fact BPSK62 and BPSK63 are the one PSK63 mode of a tour; the
// plug-in's typed-call check looks up the host's exact mode name, so a
// BPSK63 QSO does not warn of a call typed in BPSK62.
TEST(TourKeyTest, Bpsk62IsBpsk63AfterTheFactButNotForTheTypedCall) {
  const TourKey bpsk63 =
      MakeTourKey("QQ9ZZZ", "80", ContestMode::kBpsk63, At(14, 5));
  const TourKey bpsk62 =
      MakeTourKey("QQ9ZZZ", "80", ContestMode::kBpsk62, At(14, 20));
  EXPECT_TRUE(SameTour(bpsk63, bpsk62));
  EXPECT_EQ(TourHash(bpsk63), TourHash(bpsk62));

  QsoTable table;
  QsoRecord record;
  record.call = "QQ9ZZZ";
  record.band = "80";
  record.mode = ContestMode::kBpsk63;
  record.exch_sent = "MW";
  record.exch_rcvd = record.mult = "TW";
  record.time = FromCalendarTime(CalendarTime{2012, 3, 3, 14, 5, 0});
  table.Admit(record);
  EXPECT_TRUE(table.HasQsoInHour("QQ9ZZZ", "80", ContestMode::kBpsk63, 14));
  EXPECT_FALSE(table.HasQsoInHour("QQ9ZZZ", "80", ContestMode::kBpsk62, 14));
}

}  // namespace
}  // namespace stats
