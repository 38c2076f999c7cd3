// Whole scoring passes through ContestPlugin on the in-memory platform:
// the result text, "err.txt", the call check and the pass lifecycle.
#include "plugin/contest_plugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/host_arguments.h"

namespace stats {
namespace {

// Day count of the test date, as the host's date-time counts days; At adds the time of day to it
// as a fraction.
constexpr double kMarch3 = 40971;  // 3 March 2012

// Adds the time of day as a fraction of 86400 seconds. For example, At(kMarch3, 13, 59, 59.6) adds
// 50399.6 / 86400, which is 0.4 s short of 14:00.
DateTime At(double day, int hour, int minute, double second = 0) {
  return DateTime{day + (hour * 3600 + minute * 60 + second) / 86400.0,
                  kDateTimeValid};
}

// Every test QSO has the same own call, RSTs, sent exchange "MA" and 3512999 Hz. Only the call,
// band, mode, received code and time vary, so each test changes just the fields it checks.
HostArguments Qso(std::string_view call, std::string_view band,
            std::string_view mode, std::string_view code,
            DateTime time = At(kMarch3, 12, 0)) {
  HostArguments q;
  q.my_call = "QQ1AAA";
  q.call = call;
  q.time = time;
  q.freq_hz = 3512999;
  q.mode = mode;
  q.rst_sent = "599";
  q.rst_rcvd = "579";
  q.exch_sent = "MA";
  q.exch_rcvd = code;
  q.band = band;
  return q;
}

// platform_ and dialog_ are declared before plugin_, so they are built before it and outlive it.
// The plug-in keeps pointers to both.
class ContestPluginTest : public ::testing::Test {
 protected:
  std::string Report() { return platform_.files["err.txt"]; }

  FakePlatform platform_;
  FakeHeaderDialog dialog_;
  ContestPlugin plugin_{&platform_, &dialog_};
};

// With no QSO there is still a header and an all-zero Total row. score starts at 99 so the test
// can see it overwritten. The "none" default proves that a claimed score of "0" was written to the
// profile.
TEST_F(ContestPluginTest, EmptyLogResult) {
  plugin_.ResetStats("QQ1AAA", 0);
  int32_t score = 99;
  EXPECT_STREQ(plugin_.GetResult(&score),
               "\t\t\tTARVOK MELINDRASTU\r\n"
               "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n"
               "Total\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
               "\r\n"
               "Score: 0\r\n");
  EXPECT_EQ(score, 0);
  EXPECT_EQ(platform_.ReadProfileString("Plugins\\ZORMI.ini", "Settings",
                                        "Claimed", "none", 100),
            "0");
}

// The same call QQ1B is accepted on both bands. The Total row sums the band rows: 5+3=8 QSOs,
// 14+9=23 points and 3+2=5 codes under NEW.
TEST_F(ContestPluginTest, TwoBandSummary) {
  plugin_.ResetStats("QQ1AAA", 0);
  // 80: five QSOs (one BPSK63, three CW, one SSB) with three codes.
  for (const HostArguments& q :
       {Qso("QQ1B", "80", "BPSK63", "MW"), Qso("QQ2B", "80", "CW", "TW"),
        Qso("QQ3B", "80", "CW", "RA"), Qso("QQ4B", "80", "CW", "MW"),
        Qso("QQ5B", "80", "SSB", "TW"),
        // 40: three QSOs (two CW, one SSB) with two codes.
        Qso("QQ1B", "40", "CW", "MW"), Qso("QQ2B", "40", "CW", "MW"),
        Qso("QQ3B", "40", "SSB", "PO")}) {
    EXPECT_EQ(plugin_.AddData(q), kAccepted);
  }
  int32_t score = 0;
  const std::string expected =
      "\t\t\tTARVOK MELINDRASTU\r\n"
      "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n"
      "80\t 5\t 14\t 3\t 1\t 3\t 1\r\n"
      "40\t 3\t 9\t 2\t 0\t 2\t 1\r\n"
      "Total\t 8\t 23\t 5\t 1\t 5\t 2\r\n"
      "\r\n"
      "Score: 23\r\n";
  // The result is compared with EXPECT_EQ against a std::string, and the second call below must
  // match it. Scoring rebuilds the text from the table each time and adds nothing to it.
  EXPECT_EQ(plugin_.GetResult(&score), expected);
  EXPECT_EQ(score, 23);
  EXPECT_EQ(plugin_.claimed_score(), 23);
  // A second call rebuilds the same text.
  EXPECT_EQ(plugin_.GetResult(&score), expected);
  EXPECT_EQ(platform_.ReadProfileString("Plugins\\ZORMI.ini", "Settings",
                                        "Claimed", "", 100),
            "23");
}

// The record with an empty call is stored and counted in Total (1), but it scores nothing. Its
// band row therefore shows 0 QSOs.
TEST_F(ContestPluginTest, EmptyCallShowsAnEmptyBandRow) {
  plugin_.ResetStats("QQ1AAA", 0);
  EXPECT_EQ(plugin_.AddData(Qso("", "20m", "CW", "MW")), kAccepted);
  int32_t score = -5;
  EXPECT_STREQ(plugin_.GetResult(&score),
               "\t\t\tTARVOK MELINDRASTU\r\n"
               "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n"
               "20m\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
               "Total\t 1\t 0\t 0\t 0\t 0\t 0\r\n"
               "\r\n"
               "Score: 0\r\n");
  EXPECT_EQ(score, 0);
}

// A refusal is logged in "err.txt" with its reason, and no refused QSO reaches the table. The
// frequency 3512999 Hz is written as 3512. A missing sent exchange leaves an empty column.
TEST_F(ContestPluginTest, RejectedQsoReport) {
  plugin_.ResetStats("QQ1AAA", 0);
  EXPECT_EQ(Report(), "TARVOK MELINDRASTU TEST UBN file QQ1AAA\r\n\r\n");

  const DateTime time = At(kMarch3, 7, 5, 40);
  // Both exchanges are empty, yet the reason is the mode, so the mode is checked before the
  // exchanges.
  HostArguments rtty = Qso("QQ9ZZZ", "80", "RTTY", "", time);
  rtty.exch_sent = "";
  HostArguments no_rcvd = Qso("QQ9ZZZ", "80", "CW", "", time);
  HostArguments no_sent = Qso("QQ9ZZZ", "80", "CW", "TW", time);
  no_sent.exch_sent = "";
  // Mode names are matched exactly, so lower-case "cw" is no contest mode.
  HostArguments lower = Qso("QQ9ZZZ", "80", "cw", "TW", time);
  // With an invalid time, the date and time columns are left blank rather than the QSO being
  // refused for it. The reason here is the missing received code.
  HostArguments invalid_time = Qso("QQ9ZZZ", "80", "CW", "", time);
  invalid_time.time.status = kDateTimeInvalid;
  for (const HostArguments& q : {rtty, no_rcvd, no_sent, lower, invalid_time}) {
    EXPECT_EQ(plugin_.AddData(q), kRefused);
  }
  EXPECT_EQ(Report(),
            "TARVOK MELINDRASTU TEST UBN file QQ1AAA\r\n\r\n"
            "QSO: 3512  RTTY  2012-03-03 0705  QQ1AAA  599    QQ9ZZZ  579   No contest mode \r\n"
            "QSO: 3512  CW  2012-03-03 0705  QQ1AAA  599  MA  QQ9ZZZ  579  No RX number\r\n"
            "QSO: 3512  CW  2012-03-03 0705  QQ1AAA  599    QQ9ZZZ  579  TWNo RX number\r\n"
            "QSO: 3512  cw  2012-03-03 0705  QQ1AAA  599  MA  QQ9ZZZ  579  TW No contest mode \r\n"
            "QSO: 3512  CW    QQ1AAA  599  MA  QQ9ZZZ  579  No RX number\r\n");
  int32_t score = -1;
  plugin_.GetResult(&score);
  EXPECT_EQ(plugin_.table().size(), 0u);

  // A new pass truncates the report.
  plugin_.ResetStats("QQ2BBB", 0);
  EXPECT_EQ(Report(), "TARVOK MELINDRASTU TEST UBN file QQ2BBB\r\n\r\n");
}

TEST_F(ContestPluginTest, ReportTranslatesEveryLineFeed) {
  // A text-mode stream writes every LF of every field as CR LF.
  plugin_.ResetStats("QQ\n1", 0);
  // Only LF is expanded: "X\r\nY" becomes "X\r\r\nY", and the LF in the own call of the header
  // line is expanded too.
  HostArguments q = Qso("A\nB", "80", "RTTY", "X\r\nY");
  // Kilohertz are cut, not rounded: 4294967295 Hz is written as 4294967.
  q.freq_hz = 4294967295u;  // the largest frequency the host can pass
  // The status stays valid, but a day count this large leaves the date and time columns blank.
  q.time.day_count = 1e308;
  plugin_.AddData(q);
  EXPECT_EQ(Report(),
            "TARVOK MELINDRASTU TEST UBN file QQ\r\n1\r\n\r\n"
            "QSO: 4294967  RTTY    QQ1AAA  599  MA  A\r\nB  579  X\r\r\nY No contest mode \r\n");
}

// A report that cannot be opened stops nothing. The pass starts, refusals and admissions return as
// usual, and no file appears.
TEST_F(ContestPluginTest, PassWithoutReportFile) {
  platform_.unwritable.insert("err.txt");
  EXPECT_EQ(plugin_.ResetStats("QQ1AAA", 0), 1);
  EXPECT_EQ(plugin_.AddData(Qso("QQ9ZZZ", "80", "RTTY", "TW")), kRefused);
  EXPECT_EQ(plugin_.AddData(Qso("QQ9ZZZ", "80", "CW", "TW")), kAccepted);
  EXPECT_EQ(platform_.files.count("err.txt"), 0u);
}

// Before the first ResetStats no report has been started, so a refusal leaves no file behind.
TEST_F(ContestPluginTest, RefusalBeforeAnyPassWritesNothing) {
  EXPECT_EQ(plugin_.AddData(Qso("QQ9ZZZ", "80", "RTTY", "TW")), kRefused);
  EXPECT_EQ(platform_.files.count("err.txt"), 0u);
}

// The second pass does not start the mode panel again.
TEST_F(ContestPluginTest, PanelStartsOncePerProcess) {
  plugin_.ResetStats("QQ1AAA", 0);
  plugin_.ResetStats("QQ1AAA", 0);
  EXPECT_EQ(platform_.started_programs,
            std::vector<std::string>{".\\Plugins\\Modepad.exe"});
}

TEST_F(ContestPluginTest, ResetEmptiesTheTableAndBands) {
  plugin_.ResetStats("QQ1AAA", 0);
  plugin_.AddData(Qso("QQ1B", "80", "CW", "MW"));
  plugin_.ResetStats("QQ1AAA", 0);
  plugin_.AddData(Qso("QQ2B", "40", "CW", "MW"));
  int32_t score;
  const std::string text = plugin_.GetResult(&score);
  EXPECT_EQ(text.find("80\t"), std::string::npos);
  // The one CW QSO on 40 scores 4 points with 1 new code, and nothing of the first pass's 80
  // remains.
  EXPECT_NE(text.find("40\t 1\t 4\t 1\t 0\t 1\t 0\r\n"), std::string::npos);
  EXPECT_EQ(score, 4);
}

// A removal matches on call, mode and band only. The received code "RA" differs from the stored
// "MW" and still removes it. A call that is not found still returns 1.
TEST_F(ContestPluginTest, RemovalNeedsBothExchanges) {
  plugin_.ResetStats("QQ1AAA", 0);
  plugin_.AddData(Qso("QQ1B", "80", "CW", "MW"));
  EXPECT_EQ(plugin_.RemoveData(Qso("QQ1B", "80", "CW", "")), 0);
  EXPECT_EQ(plugin_.table().size(), 1u);
  EXPECT_EQ(plugin_.RemoveData(Qso("QQ7X", "80", "CW", "MW")), 1);  // not there
  EXPECT_EQ(plugin_.table().size(), 1u);
  EXPECT_EQ(plugin_.RemoveData(Qso("QQ1B", "80", "CW", "RA")), 1);
  EXPECT_EQ(plugin_.table().size(), 0u);
}

// 3512999 Hz is stored as 3512 kHz, cut rather than rounded to 3513.
TEST_F(ContestPluginTest, FrequencyIsKeptInWholeKilohertz) {
  plugin_.ResetStats("QQ1AAA", 0);
  plugin_.AddData(Qso("QQ1B", "80", "CW", "MW"));
  EXPECT_EQ(plugin_.table().Records().at(0).freq_khz, 3512);
}

// The responder would confirm, but with no Cabrillo request the dialog is never shown. The score
// comes back as is, never -1.
TEST_F(ContestPluginTest, NoHeaderDialogWithoutCabrilloRequest) {
  dialog_.responder = [](HeaderDialogFields*) { return DialogResult::kOk; };
  plugin_.ResetStats("QQ1AAA", 0);
  EXPECT_TRUE(dialog_.shown.empty());
  int32_t score;
  plugin_.GetResult(&score);
  EXPECT_EQ(score, 0);
}

// The call check against a log whose hours are set relative to the clock.
TEST_F(ContestPluginTest, CallCheckWarnsWithinTheTour) {
  // The fake clock sets the current UTC hour that CheckCall compares against.
  platform_.utc_hour = 14;
  plugin_.ResetStats("QQ1AAA", 0);
  char buffer[300];
  std::memset(buffer, '#', sizeof buffer);
  // An empty table returns clear before the hour is looked at.
  EXPECT_EQ(plugin_.CheckCall("QQ9ZZZ", "CW", "20", buffer), kCallClear);

  plugin_.AddData(Qso("QQ9ZZZ", "20", "SSB", "MW", At(kMarch3, 14, 10)));
  plugin_.AddData(Qso("QQ8YYY", "20", "CW", "MW", At(kMarch3, 13, 10)));
  plugin_.AddData(Qso("QQ7XXX", "20", "CW", "MW", At(kMarch3 - 1, 14, 50)));
  plugin_.AddData(Qso("QQ6WWW", "20", "CW", "MW", At(kMarch3, 13, 59, 59.6)));
  HostArguments invalid = Qso("QQ5VVV", "20", "CW", "MW", At(kMarch3, 14, 10));
  invalid.time.status = kDateTimeInvalid;
  plugin_.AddData(invalid);
  plugin_.AddData(Qso("QQ4UUU", "20", "CW", "MW", At(kMarch3, 14, 20)));

  struct Case {
    const char* what;
    const char* call;
    int result;
  };
  const Case cases[] = {
      {"same call and band, other mode", "QQ9ZZZ", kCallClear},
      {"previous hour", "QQ8YYY", kCallClear},
      {"previous day, same hour", "QQ7XXX", kCallWarned},
      {"13:59:59.6 counts as 14", "QQ6WWW", kCallWarned},
      {"invalid time never matches", "QQ5VVV", kCallClear},
      {"current hour", "QQ4UUU", kCallWarned},
      {"lower case", "qq4uuu", kCallClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The buffer is refilled before each case, so a '#' left in place shows that a clear result
    // wrote nothing.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(plugin_.CheckCall(c.call, "CW", "20", buffer), c.result);
    if (c.result == kCallClear) {
      EXPECT_EQ(buffer[0], '#');  // untouched
    } else {
      EXPECT_EQ(std::string(buffer),
                std::string("QSO c ") + c.call +
                    " \xC2 \xCE\xC4\xCD\xCE\xCC \xC8 \xD2\xCE\xCC \xC6\xC5"
                    " \xD2\xD3\xD0\xC5 \xCF\xD0\xCE\xC2\xCE\xC4\xC8\xD2\xDC"
                    " \xCD\xC5\xCB\xDC\xC7\xDF !!!");
    }
  }
  // Bands are compared as text: "20m" does not match the stored "20".
  EXPECT_EQ(plugin_.CheckCall("QQ4UUU", "CW", "20m", buffer), kCallClear);

  platform_.utc_hour = 15;
  // Once the clock moves on to hour 15, the QSO at 14:20 no longer warns.
  EXPECT_EQ(plugin_.CheckCall("QQ4UUU", "CW", "20", buffer), kCallClear);
}

// A 1 MiB call would overflow any fixed buffer. The 64 extra '#' bytes show that nothing lands
// past kCallWarningBufferSize.
TEST_F(ContestPluginTest, CallWarningIsBoundedByTheBufferSize) {
  platform_.utc_hour = 12;
  plugin_.ResetStats("QQ1AAA", 0);
  const std::string long_call(1 << 20, 'Q');
  plugin_.AddData(Qso(long_call, "20", "CW", "MW", At(kMarch3, 12, 0)));
  std::string buffer(kCallWarningBufferSize + 64, '#');
  EXPECT_EQ(plugin_.CheckCall(long_call, "CW", "20", &buffer[0]), kCallWarned);
  EXPECT_EQ(buffer.substr(0, 6), "QSO c ");
  EXPECT_EQ(std::strlen(buffer.c_str()), 255u);  // NUL at byte 256
  // Index 256 is the first byte past the 256 bytes the warning may use.
  EXPECT_EQ(buffer[256], '#');

  // A warning that fits comes whole: 49 bytes and a 206-byte call.
  const std::string fitting(206, 'Z');
  // 49 + 206 = 255 characters, which with the NUL fill exactly 256 bytes. The whole tail arrives,
  // and the last five bytes are " !!!" and the NUL.
  plugin_.AddData(Qso(fitting, "20", "CW", "MW", At(kMarch3, 12, 0)));
  EXPECT_EQ(plugin_.CheckCall(fitting, "CW", "20", &buffer[0]), kCallWarned);
  EXPECT_EQ(std::strlen(buffer.c_str()), 255u);
  EXPECT_EQ(buffer.substr(251, 5), std::string("!!!\0", 4).insert(0, " "));
}

}  // namespace
}  // namespace stats
