// Tests of the cross-check's files: CSV quoting, report names, and one
// station report byte for byte.
#include "crosscheck/check_outputs.h"

#include <gtest/gtest.h>

#include "crosscheck/contest_intake.h"

namespace stats::crosscheck {
namespace {

// Each case pairs a field with the exact bytes CsvField must give; a plain file name and the empty
// field come back unchanged, and a lone CR or LF is enough to force quotes.
TEST(CsvFieldTest, QuotedOnlyWhenNeeded) {
  struct Row {
    const char* field;
    const char* written;
  } rows[] = {
      {"QQ1AAA.cbr", "QQ1AAA.cbr"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    EXPECT_EQ(CsvField(row.field), row.written);
  }
}

// A '/' and each byte of "../" become '_', and an empty call still gives a file name.
TEST(ReportFileNameTest, SlashesAndOddBytes) {
  EXPECT_EQ(ReportFileName("QQ1AAA"), "QQ1AAA.txt");
  EXPECT_EQ(ReportFileName("QQ1AAA/P"), "QQ1AAA_P.txt");
  EXPECT_EQ(ReportFileName("../X"), "___X.txt");
  EXPECT_EQ(ReportFileName(""), "_.txt");
}

// Two stations, one bust each way; names with a comma are quoted. Only
// one QSO is in both logs as logged, too little to estimate a clock.
class StationReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddLogFile(
        "START-OF-LOG: 3.0\nCALLSIGN: QQ1AAA\nCLAIMED-SCORE: 12\n"
        "QSO: 14025 CW 2012-03-03 1202 QQ1AAA 599 MW QQ2BBB 599 RA\n"
        "QSO: 7025 CW 2012-03-03 1212 QQ1AAA 599 MW QQ2BBX 599 RA\n"
        "QSO: 3525 CW 2012-03-03 1222 QQ1AAA 599 MW QQ2BBB 599 TW\n"
        "QSO: 3526 CW 2012-03-03 1232 QQ1AAA 599 MW QQ2BBB 599 RA\n"
        "END-OF-LOG:\n",
        "a, first.log", &contest_);
    AddLogFile(
        "START-OF-LOG: 3.0\nCALLSIGN: QQ2BBB\n"
        "QSO: 14025 CW 2012-03-03 1200 QQ2BBB 599 RA QQ1AAA 599 MW\n"
        "QSO: 7025 CW 2012-03-03 1210 QQ2BBB 599 RA QQ1AAA 599 MW\n"
        "QSO: 3525 CW 2012-03-03 1220 QQ2BBB 599 RA QQ1AAB 599 MW\n"
        "END-OF-LOG:\n",
        "b.log", &contest_);
    SettleStations(&contest_);
    result_ = CheckContest(contest_, CheckOptions{});
  }
  ContestLogs contest_;
  CheckResult result_;
};

TEST_F(StationReportTest, ScoresAndVerdicts) {
  StringSink scores, verdicts;
  WriteScores(contest_, result_, &scores);
  WriteVerdicts(contest_, result_, &verdicts);
  // The first log's name is quoted for its comma; b.log has no CLAIMED-SCORE, so its claimed field
  // is empty.
  EXPECT_EQ(scores.text,
            "log,callsign,claimed,qsos,credited,mults,score,clock_offset_min\r\n"
            "\"a, first.log\",QQ1AAA,12,4,1,1,4,0\r\n"
            "b.log,QQ2BBB,,3,2,2,8,0\r\n");
  // Rows follow log order, then file order; only the busted verdicts fill the last column.
  EXPECT_EQ(verdicts.text,
            "log,line,call,verdict,correct\r\n"
            "\"a, first.log\",4,QQ2BBB,OK,\r\n"
            "\"a, first.log\",5,QQ2BBX,BUSTED-CALL,QQ2BBB\r\n"
            "\"a, first.log\",6,QQ2BBB,BUSTED-EXCH,RA\r\n"
            "\"a, first.log\",7,QQ2BBB,NIL,\r\n"
            "b.log,3,QQ1AAA,OK,\r\n"
            "b.log,4,QQ1AAA,OK,\r\n"
            "b.log,5,QQ1AAB,BUSTED-CALL,QQ1AAA\r\n");
}

TEST_F(StationReportTest, ReportOfTheFirstStation) {
  const ReportIndex index(contest_, result_);
  StringSink report;
  WriteStationReport(contest_, result_, index, 0, &report);
  EXPECT_EQ(
      report.text,
      "Cross-check of QQ1AAA, log a, first.log\r\n"
      "\r\n"
      "Claimed score: 12\r\n"
      "Checked score: 4 (1 QSO credited of 4 QSO lines, 1 multiplier)\r\n"
      "Your clock: not estimated (too few QSOs confirmed by other logs); "
      "taken as right\r\n"
      "Your code: MW\r\n"
      "\r\n"
      "Not credited: 3\r\n"
      "  line 5: 2012-03-03 12:12  40 m CW  QQ2BBX  sent MW rcvd RA\r\n"
      "    BUSTED-CALL, busted call: the station worked was QQ2BBB\r\n"
      "    the other log: b.log line 4: 2012-03-03 12:10  40 m CW  QQ1AAA  "
      "sent RA rcvd MW\r\n"
      "  line 6: 2012-03-03 12:22  80 m CW  QQ2BBB  sent MW rcvd TW\r\n"
      "    BUSTED-EXCH, busted exchange: QQ2BBB sent RA, you logged TW\r\n"
      "    the other log: b.log line 5: 2012-03-03 12:20  80 m CW  QQ1AAB  "
      "sent RA rcvd MW\r\n"
      "  line 7: 2012-03-03 12:32  80 m CW  QQ2BBB  sent MW rcvd RA\r\n"
      "    NIL, not in log: QQ2BBB sent a log that holds no QSO with you on "
      "this band and mode at this time\r\n"
      "\r\n"
      "Who logged your call wrong: 1\r\n"
      "  b.log line 5: 2012-03-03 12:20  80 m CW  QQ1AAB  sent RA rcvd MW\r\n"
      "    your line 6: 2012-03-03 12:22  80 m CW  QQ2BBB  sent MW rcvd TW\r\n"
      "\r\n"
      "Who logged your code wrong: 0\r\n");
}

}  // namespace
}  // namespace stats::crosscheck
