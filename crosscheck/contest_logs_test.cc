// Tests of the compact records' helpers: calls one slip apart, codes,
// minutes, normal calls.
#include "crosscheck/contest_logs.h"

#include <gtest/gtest.h>

namespace stats::crosscheck {
namespace {

TEST(CallsAreCloseTest, OneSlipApart) {
  struct Row {
    const char* a;
    const char* b;
    bool close;
  } rows[] = {
      {"QQ1AAA", "QQ1AAB", true},    // one sign changed
      {"QQ1AAA", "QQ1AA", true},     // one dropped
      {"QQ1AA", "QQ1AAA", true},     // one added
      {"QQ1ABA", "QQ1BAA", true},    // two neighbours swapped
      {"QQ1AAA", "QQ1AAA", false},   // the same call is no slip
      {"QQ1AAA", "QQ1ABB", false},   // two changed
      {"QQ1AAA", "QQ1A", false},     // two dropped
      {"QQ1ABC", "QQ1CBA", false},   // not neighbours
      {"QQ1AAA", "QQ1AAA/P", false}, // two added
      {"", "A", true},
      {"", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " / " + row.b);
    EXPECT_EQ(CallsAreClose(row.a, row.b), row.close);
    EXPECT_EQ(CallsAreClose(row.b, row.a), row.close);
  }
}

TEST(CodeOfTest, DistrictCodesCaseBlind) {
  EXPECT_EQ(CodeOf("MW"), 0);
  EXPECT_EQ(CodeOf("mw"), 0);
  EXPECT_EQ(CodeOf(" JR "), 34);
  EXPECT_EQ(CodeOf(""), kNoCode);
  EXPECT_EQ(CodeOf("ZZ"), kBadCode);
  EXPECT_EQ(CodeOf("MWA"), kBadCode);
  EXPECT_EQ(CodeText(0), "MW");
  EXPECT_EQ(CodeText(kBadCode), "?");
}

TEST(MinuteTest, DateAndTimeBothWays) {
  const int32_t m = MinuteOfDateTime("2012-03-03", "1206");
  EXPECT_EQ(m, (15402 * 24 + 12) * 60 + 6);  // 15402 days from 1970-01-01
  EXPECT_EQ(MinuteText(m), "2012-03-03 12:06");
  EXPECT_EQ(MinuteOfDateTime("2012-02-29", "0000") + 1440,
            MinuteOfDateTime("2012-03-01", "0000"));
  // A clock set before 1970 is a wrong clock, not a broken line.
  EXPECT_EQ(MinuteOfDateTime("1969-12-31", "1200"), -720);
  EXPECT_EQ(MinuteText(-720), "1969-12-31 12:00");
  for (const char* bad : {"2011-02-29", "2012-13-01", "2012-3-03", "0000-01-01"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(MinuteOfDateTime(bad, "1200"), kNoMinute);
  }
  for (const char* bad : {"2400", "1260", "12:0", "120"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(MinuteOfDateTime("2012-03-03", bad), kNoMinute);
  }
}

TEST(NormalCallTest, UpperCasedAndTrimmed) {
  EXPECT_EQ(NormalCall(" qq1aaa/p\t"), "QQ1AAA/P");
  ContestLogs contest;
  EXPECT_EQ(contest.BandId("20"), 0);
  EXPECT_EQ(contest.BandId("40"), 1);
  EXPECT_EQ(contest.BandId("20"), 0);
}

}  // namespace
}  // namespace stats::crosscheck
