// Tests of the compact records' helpers: calls one slip apart, codes,
// minutes, normal calls, the call table and appending a part read apart.
#include "crosscheck/contest_logs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(CallTableTest, SameBytesSameId) {
  // Texts the slots tell apart by length, by the first eight bytes, or only
  // by the bytes after them.
  const std::vector<std::string> texts = {
      "QQ1AAA",
      "qq1aaa",
      "",
      std::string("AB"),
      std::string("AB\0", 3),         // the same head as "AB", zero-padded
      "QQ1AAA/P",                      // eight bytes: the head is all of it
      "QQ1AAA/PX",                     // nine: the same head as the one above
      "QQ1AAA/QX",                     // differs after the head only
      std::string(70000, 'Q'),         // longer than a block of texts
      std::string(70000, 'Q') + "R",
  };
  CallTable table;
  std::vector<CallId> ids;
  for (const std::string& text : texts) ids.push_back(table.Intern(text));
  // Enough texts to make the table grow twice over, between the asks.
  for (int i = 0; i < 3000; ++i) table.Intern("QQ" + std::to_string(i));
  for (size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(ids[k], k);
    EXPECT_EQ(table.Intern(texts[k]), ids[k]);
    EXPECT_EQ(table.Find(texts[k]), ids[k]);
    EXPECT_EQ(table.Text(ids[k]), texts[k]);
  }
  EXPECT_EQ(table.Find("QQ1AAB"), kNoCall);
  EXPECT_EQ(table.UpperOf(ids[1]), ids[0]);
  EXPECT_EQ(table.UpperOf(ids[2]), kNoCall);  // nothing left of a blank
  EXPECT_EQ(CallTable().Find("QQ1AAA"), kNoCall);
}

// Two runs of texts interned one after the other, against the second run
// interned in a table of its own and taken in.
TEST(CallTableTest, TakeInGivesTheIdsOfOneRun) {
  const std::vector<std::string> first = {"QQ1AAA", "qq2bbb", "QQ3CCC"};
  const std::vector<std::string> second = {"QQ3CCC", "qq4ddd", "qq2bbb",
                                           "QQ5EEE"};
  CallTable one_run, part, rest;
  for (const std::string& t : first) one_run.UpperOf(one_run.Intern(t));
  for (const std::string& t : second) one_run.UpperOf(one_run.Intern(t));
  for (const std::string& t : first) part.UpperOf(part.Intern(t));
  for (const std::string& t : second) rest.UpperOf(rest.Intern(t));
  const std::vector<CallId> ids = part.TakeIn(rest);
  ASSERT_EQ(part.size(), one_run.size());
  for (CallId id = 0; id < one_run.size(); ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(part.Text(id), one_run.Text(id));
    EXPECT_EQ(part.UpperOf(id), one_run.UpperOf(id));
  }
  for (CallId id = 0; id < rest.size(); ++id) {
    EXPECT_EQ(part.Text(ids[id]), rest.Text(id));
  }
}

TEST(ContestLogsTest, AppendRenumbersCallsBandsAndLines) {
  ContestLogs contest, part;
  contest.calls.Intern("QQ1AAA");
  contest.BandId("80");
  contest.lines.push_back(QsoLine{});
  contest.logs.emplace_back();
  contest.logs.back().name = "a.cbr";
  contest.logs.back().station = 0;
  contest.logs.back().count = 1;
  contest.refused.push_back(RefusedFile{"x", "first"});
  const CallId station = part.calls.Intern("QQ2BBB");
  const CallId worked = part.calls.Intern("QQ1AAA");
  QsoLine line;
  line.call = worked;
  line.written = station;
  line.band = part.BandId("40");
  QsoLine unread;  // no call, no band: stays so
  part.lines = {line, unread};
  part.logs.emplace_back();
  part.logs.back().name = "b.cbr";
  part.logs.back().station = station;
  part.logs.back().count = 2;
  part.band_names.push_back("80");
  part.refused.push_back(RefusedFile{"y", "second"});
  contest.Append(part);
  ASSERT_EQ(contest.lines.size(), 3u);
  EXPECT_EQ(contest.calls.Text(contest.lines[1].call), "QQ1AAA");
  EXPECT_EQ(contest.calls.Text(contest.lines[1].written), "QQ2BBB");
  EXPECT_EQ(contest.band_names[contest.lines[1].band], "40");
  EXPECT_EQ(contest.lines[2].call, kNoCall);
  EXPECT_EQ(contest.lines[2].band, kNoBand);
  ASSERT_EQ(contest.logs.size(), 2u);
  EXPECT_EQ(contest.logs[1].first, 1u);
  EXPECT_EQ(contest.calls.Text(contest.logs[1].station), "QQ2BBB");
  EXPECT_EQ(contest.band_names, (std::vector<std::string>{"80", "40"}));
  ASSERT_EQ(contest.refused.size(), 2u);
  EXPECT_EQ(contest.refused[1].reason, "second");
}

}  // namespace
}  // namespace stats::crosscheck
