// Hand-made contests, one per rule of the cross-check, with the verdicts
// worked out by hand and written here byte for byte.
#include "crosscheck/cross_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "crosscheck/check_outputs.h"
#include "crosscheck/contest_intake.h"

namespace stats::crosscheck {
namespace {

// One QSO line as another logger writes it.
struct Line {
  const char* freq;
  const char* mode;
  const char* time;  // hhmm on 2012-03-03
  const char* call;
  const char* rcvd;
  const char* sent = nullptr;  // the station's own code when null
};

std::string Log(const std::string& call, const std::string& code,
                const std::vector<Line>& lines) {
  std::string text = "START-OF-LOG: 3.0\nCALLSIGN: " + call + "\n";
  for (const Line& l : lines) {
    text += std::string("QSO: ") + l.freq + " " + l.mode + " 2012-03-03 " +
            l.time + " " + call + " 599 " + (l.sent ? l.sent : code) + " " +
            l.call + " 599 " + l.rcvd + "\n";
  }
  return text + "END-OF-LOG:\n";
}

struct Checked {
  ContestLogs contest;
  CheckResult result;
  std::string verdicts, scores, refused;
};

Checked Check(const std::vector<std::pair<std::string, std::string>>& files,
              const char* start = nullptr, const char* end = nullptr) {
  Checked c;
  for (const auto& [name, text] : files) AddLogFile(text, name, &c.contest);
  SettleStations(&c.contest);
  CheckOptions options;
  if (start) options.start = MinuteOfDateTime("2012-03-03", start);
  if (end) options.end = MinuteOfDateTime("2012-03-03", end);
  c.result = CheckContest(c.contest, options);
  StringSink verdicts, scores, refused;
  WriteVerdicts(c.contest, c.result, &verdicts);
  WriteScores(c.contest, c.result, &scores);
  WriteRefused(c.contest, &refused);
  c.verdicts = verdicts.text;
  c.scores = scores.text;
  c.refused = refused.text;
  return c;
}

constexpr char kVerdictsHeader[] = "log,line,call,verdict,correct\r\n";
constexpr char kScoresHeader[] =
    "log,callsign,claimed,qsos,credited,mults,score,clock_offset_min\r\n";

// Same station whatever the case of its call; same band by the frequency
// (the 13:10 QSO is on 40 m in one log and on 20 m in the other).
TEST(CrossCheckTest, SameStationSameBand) {
  const Checked c = Check({
      {"a.log", Log("QQ1AAA", "MW", {{"14025", "CW", "1200", "qq2bbb", "RA"},
                                     {"7025", "CW", "1310", "QQ2BBB", "RA"}})},
      {"b.log", Log("qq2bbb", "RA", {{"14030", "CW", "1200", "QQ1AAA", "MW"},
                                     {"14010", "CW", "1310", "QQ1AAA", "MW"}})},
  });
  EXPECT_EQ(c.verdicts, std::string(kVerdictsHeader) +
                            "a.log,3,qq2bbb,OK,\r\n"
                            "a.log,4,QQ2BBB,NIL,\r\n"
                            "b.log,3,QQ1AAA,OK,\r\n"
                            "b.log,4,QQ1AAA,NIL,\r\n");
  EXPECT_EQ(c.scores, std::string(kScoresHeader) +
                          "a.log,QQ1AAA,,2,1,1,4,0\r\n"
                          "b.log,QQ2BBB,,2,1,1,4,0\r\n");
}

// Clock errors of minutes and of whole hours (local time) are found from
// the QSOs other logs confirm, and the QSOs are judged by corrected time:
// inside the period and confirmed.
TEST(CrossCheckTest, ClocksAreEstimatedAndCorrected) {
  const Checked c = Check(
      {
          {"a.log", Log("QQ1AAA", "MW", {{"14025", "CW", "1200", "QQ2BBB", "RA"},
                                         {"14026", "CW", "1205", "QQ5EEE", "PO"},
                                         {"7020", "CW", "1220", "QQ3CCC", "TW"},
                                         {"3525", "CW", "1300", "QQ4DDD", "SB"}})},
          {"b.log", Log("QQ2BBB", "RA", {{"14025", "CW", "1200", "QQ1AAA", "MW"},
                                         {"14027", "CW", "1210", "QQ5EEE", "PO"},
                                         {"7021", "CW", "1230", "QQ3CCC", "TW"},
                                         {"3526", "CW", "1310", "QQ4DDD", "SB"}})},
          // Seven minutes fast.
          {"c.log", Log("QQ3CCC", "TW", {{"7020", "CW", "1227", "QQ1AAA", "MW"},
                                         {"7021", "CW", "1237", "QQ2BBB", "RA"},
                                         {"7022", "CW", "1247", "QQ5EEE", "PO"}})},
          // Kept in local time, two hours ahead of UTC.
          {"d.log", Log("QQ4DDD", "SB", {{"3525", "CW", "1500", "QQ1AAA", "MW"},
                                         {"3526", "CW", "1510", "QQ2BBB", "RA"},
                                         {"3527", "CW", "1520", "QQ5EEE", "PO"}})},
          {"e.log", Log("QQ5EEE", "PO", {{"14026", "CW", "1205", "QQ1AAA", "MW"},
                                         {"14027", "CW", "1210", "QQ2BBB", "RA"},
                                         {"7022", "CW", "1240", "QQ3CCC", "TW"},
                                         {"3527", "CW", "1320", "QQ4DDD", "SB"}})},
      },
      "1200", "1400");
  EXPECT_EQ(c.scores, std::string(kScoresHeader) +
                          "a.log,QQ1AAA,,4,4,4,16,0\r\n"
                          "b.log,QQ2BBB,,4,4,4,16,0\r\n"
                          "c.log,QQ3CCC,,3,3,3,12,7\r\n"
                          "d.log,QQ4DDD,,3,3,3,12,120\r\n"
                          "e.log,QQ5EEE,,4,4,4,16,0\r\n");
  for (size_t i = 0; i < c.result.verdict.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.result.verdict[i], Verdict::kOk);
  }
}

// One QSO per station, band and mode in each clock hour of UTC: a re-work
// at 13:01 after 12:58 is legal although one log's clock (two minutes
// fast) shows both in hour 13; a second QSO within one tour is DUPE on
// both sides.
TEST(CrossCheckTest, ToursByCorrectedTime) {
  const Checked c = Check({
      {"a.log", Log("QQ1AAA", "MW", {{"7010", "CW", "1210", "QQ2BBB", "RA"},
                                     {"7011", "CW", "1230", "QQ2BBB", "RA"},
                                     {"14025", "CW", "1258", "QQ2BBB", "RA"},
                                     {"14026", "CW", "1301", "QQ2BBB", "RA"},
                                     {"21025", "CW", "1330", "QQ5EEE", "PO"}})},
      {"b.log", Log("QQ2BBB", "RA", {{"7010", "CW", "1212", "QQ1AAA", "MW"},
                                     {"3525", "CW", "1222", "QQ5EEE", "PO"},
                                     {"7011", "CW", "1232", "QQ1AAA", "MW"},
                                     {"14025", "CW", "1300", "QQ1AAA", "MW"},
                                     {"14026", "CW", "1303", "QQ1AAA", "MW"}})},
      {"e.log", Log("QQ5EEE", "PO", {{"3525", "CW", "1220", "QQ2BBB", "RA"},
                                     {"21025", "CW", "1330", "QQ1AAA", "MW"}})},
  });
  EXPECT_EQ(c.verdicts, std::string(kVerdictsHeader) +
                            "a.log,3,QQ2BBB,OK,\r\n"
                            "a.log,4,QQ2BBB,DUPE,\r\n"
                            "a.log,5,QQ2BBB,OK,\r\n"
                            "a.log,6,QQ2BBB,OK,\r\n"
                            "a.log,7,QQ5EEE,OK,\r\n"
                            "b.log,3,QQ1AAA,OK,\r\n"
                            "b.log,4,QQ5EEE,OK,\r\n"
                            "b.log,5,QQ1AAA,DUPE,\r\n"
                            "b.log,6,QQ1AAA,OK,\r\n"
                            "b.log,7,QQ1AAA,OK,\r\n"
                            "e.log,3,QQ2BBB,OK,\r\n"
                            "e.log,4,QQ1AAA,OK,\r\n");
  EXPECT_EQ(c.result.logs[1].clock_offset, 2);
}

// A miscopied call: the station really worked holds an unconfirmed QSO
// with us then (its line stands, ours is BUSTED-CALL), or the call is one
// slip from a station two other logs show on that band at that time. A
// call nobody else has and nothing marks as a bust is credited (UNIQUE);
// NIL only when the station sent a log.
TEST(CrossCheckTest, BustsUniquesAndNil) {
  const Checked c = Check({
      {"a.log", Log("QQ1AAA", "MW", {{"14025", "CW", "1210", "QQ3CCX", "TW"},
                                     {"7010", "CW", "1240", "QQ7XYA", "PO"},
                                     {"3525", "CW", "1250", "QQ9UNQ", "NF"}})},
      {"b.log", Log("QQ2BBB", "RA", {{"7011", "CW", "1230", "QQ7XYZ", "PO"},
                                     {"21025", "CW", "1300", "QQ3CCC", "TW"}})},
      {"c.log", Log("QQ3CCC", "TW", {{"14025", "CW", "1210", "QQ1AAA", "MW"},
                                     {"7012", "CW", "1235", "QQ7XYZ", "PO"}})},
  });
  EXPECT_EQ(c.verdicts, std::string(kVerdictsHeader) +
                            "a.log,3,QQ3CCX,BUSTED-CALL,QQ3CCC\r\n"
                            "a.log,4,QQ7XYA,BUSTED-CALL,QQ7XYZ\r\n"
                            "a.log,5,QQ9UNQ,UNIQUE,\r\n"
                            "b.log,3,QQ7XYZ,NOLOG,\r\n"
                            "b.log,4,QQ3CCC,NIL,\r\n"
                            "c.log,3,QQ1AAA,OK,\r\n"
                            "c.log,4,QQ7XYZ,NOLOG,\r\n");
  // The worked side's line points at the busted one.
  EXPECT_EQ(c.result.other[c.contest.logs[2].first], c.contest.logs[0].first);
}

// A busted line holds the same QSO as the worked station's line beside it:
// written a minute late at the period's end, it is judged by the earlier
// minute of the two like a confirmed pair, so it is a busted call, not a
// QSO outside the period.
TEST(CrossCheckTest, BustedLineTimedByItsPair) {
  const Checked c = Check(
      {
          {"a.log", Log("QQ1AAA", "MW", {{"14025", "CW", "1300", "QQ2BBB", "RA"},
                                         {"21025", "CW", "1310", "QQ2BBB", "RA"},
                                         {"7010", "CW", "1400", "QQ2BBX", "RA"},
                                         {"3525", "CW", "1400", "QQ3CCC", "TW"}})},
          {"b.log", Log("QQ2BBB", "RA", {{"14025", "CW", "1300", "QQ1AAA", "MW"},
                                         {"21025", "CW", "1310", "QQ1AAA", "MW"},
                                         {"7011", "CW", "1359", "QQ1AAA", "MW"}})},
          {"c.log", Log("QQ3CCC", "TW", {{"3525", "CW", "1359", "QQ1AAA", "MW"}})},
      },
      "1200", "1400");
  EXPECT_EQ(c.verdicts, std::string(kVerdictsHeader) +
                            "a.log,3,QQ2BBB,OK,\r\n"
                            "a.log,4,QQ2BBB,OK,\r\n"
                            "a.log,5,QQ2BBX,BUSTED-CALL,QQ2BBB\r\n"
                            "a.log,6,QQ3CCC,OK,\r\n"
                            "b.log,3,QQ1AAA,OK,\r\n"
                            "b.log,4,QQ1AAA,OK,\r\n"
                            "b.log,5,QQ1AAA,OK,\r\n"
                            "c.log,3,QQ1AAA,OK,\r\n");
  // The busted line is not credited, and the worked side's line stands.
  EXPECT_EQ(c.scores, std::string(kScoresHeader) +
                          "a.log,QQ1AAA,,4,3,3,12,0\r\n"
                          "b.log,QQ2BBB,,3,3,3,12,0\r\n"
                          "c.log,QQ3CCC,,1,1,1,4,0\r\n");
}

// A station's code is what its own log sends in nearly every line (a typo
// in one line of it busts nobody); for a station without a log, what most
// of those who worked it received.
TEST(CrossCheckTest, ExchangesAgainstTheCodeSent) {
  const Checked c = Check({
      {"a.log", Log("QQ1AAA", "MW", {{"14025", "CW", "1200", "QQ2BBB", "RA"},
                                     {"14030", "CW", "1300", "QQ7XYZ", "PO"}})},
      {"b.log", Log("QQ2BBB", "RA", {{"14025", "CW", "1200", "QQ1AAA", "MW", "TW"},
                                     {"7010", "CW", "1210", "QQ3CCC", "TW"},
                                     {"3525", "CW", "1220", "QQ5EEE", "PO"}})},
      {"c.log", Log("QQ3CCC", "TW", {{"7010", "CW", "1210", "QQ2BBB", "MW"},
                                     {"14031", "CW", "1305", "QQ7XYZ", "PO"}})},
      {"e.log", Log("QQ5EEE", "PO", {{"3525", "CW", "1220", "QQ2BBB", "RA"},
                                     {"14032", "CW", "1310", "QQ7XYZ", "PF"}})},
  });
  EXPECT_EQ(c.verdicts, std::string(kVerdictsHeader) +
                            "a.log,3,QQ2BBB,OK,\r\n"
                            "a.log,4,QQ7XYZ,NOLOG,\r\n"
                            "b.log,3,QQ1AAA,OK,\r\n"
                            "b.log,4,QQ3CCC,OK,\r\n"
                            "b.log,5,QQ5EEE,OK,\r\n"
                            "c.log,3,QQ2BBB,BUSTED-EXCH,RA\r\n"
                            "c.log,4,QQ7XYZ,NOLOG,\r\n"
                            "e.log,3,QQ2BBB,OK,\r\n"
                            "e.log,4,QQ7XYZ,BUSTED-EXCH,PO\r\n");
}

// Lines that are not contest QSOs: another mode, a code outside the 35,
// outside the period, a line without all its fields.
TEST(CrossCheckTest, InvalidLines) {
  std::string a = Log("QQ1AAA", "MW", {{"14025", "CW", "1200", "QQ2BBB", "RA"},
                                       {"14080", "RY", "1205", "QQ2BBB", "RA"},
                                       {"7010", "CW", "1210", "QQ2BBB", "ZZ"},
                                       {"3525", "CW", "1100", "QQ2BBB", "RA"},
                                       {"3526", "CW", "1400", "QQ2BBB", "RA"}});
  a.insert(a.find("END-OF-LOG"), "QSO: 21025 CW 2012-03-03 1220 QQ1AAA 599 MW\n");
  const Checked c = Check(
      {
          {"a.log", a},
          {"b.log", Log("QQ2BBB", "RA", {{"14025", "CW", "1200", "QQ1AAA", "MW"},
                                         {"14080", "RY", "1205", "QQ1AAA", "MW"},
                                         {"7010", "CW", "1210", "QQ1AAA", "MW"},
                                         {"3525", "CW", "1100", "QQ1AAA", "MW"},
                                         {"3526", "CW", "1400", "QQ1AAA", "MW"}})},
      },
      "1200", "1400");
  EXPECT_EQ(c.verdicts, std::string(kVerdictsHeader) +
                            "a.log,3,QQ2BBB,OK,\r\n"
                            "a.log,4,QQ2BBB,INVALID,\r\n"
                            "a.log,5,QQ2BBB,INVALID,\r\n"
                            "a.log,6,QQ2BBB,INVALID,\r\n"
                            "a.log,7,QQ2BBB,INVALID,\r\n"
                            "a.log,8,,INVALID,\r\n"
                            "b.log,3,QQ1AAA,OK,\r\n"
                            "b.log,4,QQ1AAA,INVALID,\r\n"
                            "b.log,5,QQ1AAA,OK,\r\n"
                            "b.log,6,QQ1AAA,INVALID,\r\n"
                            "b.log,7,QQ1AAA,INVALID,\r\n");
  const InvalidReason expected[] = {
      InvalidReason::kNone, InvalidReason::kMode,   InvalidReason::kCode,
      InvalidReason::kPeriod, InvalidReason::kPeriod, InvalidReason::kUnreadable};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.result.invalid_reason[i], expected[i]);
  }
}

// What is refused and why; two logs of one station; a log without
// CALLSIGN: is the station its QSO lines name.
TEST(CrossCheckTest, FilesRefusedAndStationsSettled) {
  std::string no_callsign =
      Log("QQ2BBB", "RA", {{"14025", "CW", "1200", "QQ1AAA", "MW"}});
  no_callsign.erase(no_callsign.find("CALLSIGN:"),
                    std::string("CALLSIGN: QQ2BBB\n").size());
  const Checked c = Check({
      {"a.log", Log("QQ1AAA", "MW", {{"14025", "CW", "1200", "QQ2BBB", "RA"},
                                     {"7025", "CW", "1210", "QQ9ZZZ", "RA"}})},
      {"a-again.log", Log("qq1aaa", "MW", {{"14025", "CW", "1200", "QQ2BBB", "RA"}})},
      {"b.log", no_callsign},
      {"binary.dat", std::string("\x7f" "ELF\0\0\0", 7)},
      {"cqww.log", Log("QQ6FFF", "14", {{"14025", "CW", "1200", "QQ1AAA", "05"}})},
      {"notes.txt", "Dear organizer, my log follows, 73\n"},
  });
  EXPECT_EQ(c.verdicts, std::string(kVerdictsHeader) +
                            "a.log,3,QQ2BBB,OK,\r\n"
                            "a.log,4,QQ9ZZZ,UNIQUE,\r\n"
                            "b.log,2,QQ1AAA,OK,\r\n");
  EXPECT_EQ(c.refused,
            "log,reason\r\n"
            "a-again.log,another log of QQ1AAA: a.log has more QSO lines and "
            "is checked\r\n"
            "binary.dat,not a log: binary data\r\n"
            "cqww.log,not a log of this contest: no QSO line received a "
            "district code\r\n"
            "notes.txt,not a log: no Cabrillo START-OF-LOG: or QSO: line and "
            "no ADIF record\r\n");
}

TEST(CrossCheckTest, NoLogsAtAll) {
  const Checked c = Check({});
  EXPECT_EQ(c.verdicts, kVerdictsHeader);
  EXPECT_EQ(c.scores, kScoresHeader);
  EXPECT_EQ(c.refused, "log,reason\r\n");
}

}  // namespace
}  // namespace stats::crosscheck
