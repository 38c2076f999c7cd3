// Tests of logcheck: one small log per kind of finding, with the report
// lines written out here; the score against the plug-in's own pass.
#include "logcheck/log_checker.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "adif/adif_qso.h"
#include "cabrillo/cabrillo_writer.h"
#include "contest/scoring.h"
#include "gtest/gtest.h"
#include "logcheck/report_writers.h"
#include "plugin/contest_plugin.h"
#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/host_arguments.h"
#include "testing/plugin_pass.h"

namespace stats::logcheck {
namespace {

// Lines 1-8 of a Cabrillo log as the plug-in writes it; QSO lines start at
// line 9.
constexpr char kHeader[] =
    "START-OF-LOG: 3.0\r\n"
    "TARVOK MELINDRASTU\r\n"
    "CALLSIGN: QQ1AAA\r\n"
    "CATEGORY-OPERATOR: SINGLE-OP\r\n"
    "CATEGORY-BAND: ALL\r\n"
    "CATEGORY-POWER: HIGH\r\n"
    "CATEGORY-OVERLAY: \r\n"
    "CREATED-BY: MixW \r\n";

std::string Cabrillo(const std::vector<std::string>& qso_lines) {
  std::string text = kHeader;
  for (const std::string& line : qso_lines) text += line + "\r\n";
  return text + "END-OF-LOG:\r\n";
}

std::string Qso(const std::string& fields) { return "QSO: " + fields; }

// Two good QSOs, lines 9 and 10.
const std::string kGood1 =
    Qso("3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW");
const std::string kGood2 =
    Qso("14200 PH 2012-03-03 1431 QQ1AAA 59 MW QQ8YYY 57 RA");

using logfile::ReadError;
using logfile::ReadFinishedLog;

struct Checked {
  FinishedLog log;
  CheckReport report;
  std::vector<std::string> lines;  // the finding lines of the text report
};

void Check(const std::string& text, const std::string& name, Checked* out) {
  ReadError error;
  ASSERT_TRUE(ReadFinishedLog(text, name, &out->log, &error)) << error.message;
  out->report = CheckLog(out->log);
  std::string report = TextReport(name, out->log, out->report);
  // The finding lines sit between the title line and the count line.
  size_t pos = report.find('\n') + 1;
  while (pos < report.size()) {
    size_t eol = report.find('\n', pos);
    std::string line = report.substr(pos, eol - pos);
    if (line.rfind("line ", 0) != 0 && line.rfind("record ", 0) != 0) break;
    out->lines.push_back(line);
    pos = eol + 1;
  }
}

struct FindingCase {
  const char* what;
  std::string log;
  std::vector<std::string> expected;  // every finding line, in order
};

TEST(LogCheckerTest, CabrilloFindingsOneKindEach) {
  const FindingCase kCases[] = {
      // The plug-in's own header conventions (title line, empty overlay,
      // "PM") and a digital QSO written as DG by another logger pass.
      {"clean log",
       Cabrillo({kGood1, kGood2,
                 Qso("3580 PM 2012-03-03 1502 QQ1AAA 599 MW QQ7XXX 599 MW"),
                 Qso("7036 DG 2012-03-03 1502 QQ1AAA 599 MW QQ7XXX 599 MW")}),
       {}},
      {"START-OF-LOG not first",
       "TARVOK MELINDRASTU\r\nSTART-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\n" +
           kGood1 + "\r\nEND-OF-LOG:\r\n",
       {"line 1: the log does not begin with START-OF-LOG:"}},
      {"no END-OF-LOG",
       std::string(kHeader) + kGood1 + "\r\n",
       {"line 9: the log does not end with END-OF-LOG:"}},
      {"END-OF-LOG before a QSO",
       std::string(kHeader) + "END-OF-LOG:\r\n" + kGood1 + "\r\n",
       {"line 9: END-OF-LOG: is not the last line"}},
      {"no CALLSIGN",
       "START-OF-LOG: 3.0\r\nCALLSIGN: \r\n" + kGood1 + "\r\nEND-OF-LOG:\r\n",
       {"line 1: no CALLSIGN: with the station's call"}},
      // Values in any case pass; a value or a tag Cabrillo 3.0 lacks does not.
      {"categories",
       "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\nCATEGORY-OPERATOR: "
       "single-op\r\n"
       "CATEGORY-POWER: MEDIUM\r\nCATEGORY-COLOUR: RED\r\n"
       "CATEGORY-MODE: MIXED\r\nEND-OF-LOG:\r\n",
       {"line 4: CATEGORY-POWER: MEDIUM is not a Cabrillo 3.0 value",
        "line 5: CATEGORY-COLOUR is not a Cabrillo 3.0 category"}},
      {"a stray line",
       Cabrillo({kGood1, "73 and good luck"}),
       {"line 10: not a Cabrillo line: 73 and good luck"}},
      {"QSO line without its received exchange",
       Cabrillo({Qso("3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599")}),
       {"line 9: QSO line has 9 fields, not the 10 of this contest: "
        "3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 -"}},
      // A transmitter number 0 or 1 may follow; anything else is one too many.
      {"eleventh field",
       Cabrillo({Qso("3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW 1"),
                 Qso("3513 CW 2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 TW 2")}),
       {"line 10: QSO line has 11 fields, not the 10 of this contest: "
        "3513 CW 2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 TW"}},
      {"impossible date and time",
       Cabrillo({Qso("3512 CW 2012-02-30 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("3512 CW 2012-03-03 2460 QQ1AAA 599 MW QQ9ZZY 599 TW"),
                 Qso("3512 CW 03.03.2012 1405 QQ1AAA 599 MW QQ9ZZX 599 TW")}),
       {"line 9: date and time 2012-02-30 1405 are not a valid UTC date "
        "(yyyy-mm-dd) and time (hhmm): 3512 CW 2012-02-30 1405 QQ1AAA 599 MW "
        "QQ9ZZZ 599 TW",
        "line 10: date and time 2012-03-03 2460 are not a valid UTC date "
        "(yyyy-mm-dd) and time (hhmm): 3512 CW 2012-03-03 2460 QQ1AAA 599 MW "
        "QQ9ZZY 599 TW",
        "line 11: date and time 03.03.2012 1405 are not a valid UTC date "
        "(yyyy-mm-dd) and time (hhmm): 3512 CW 03.03.2012 1405 QQ1AAA 599 MW "
        "QQ9ZZX 599 TW"}},
      // 3499 kHz is just below 80 m; "50" is Cabrillo's name for 6 m.
      {"frequencies",
       Cabrillo({Qso("3499 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("14.025 CW 2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 TW"),
                 Qso("50 CW 2012-03-03 1407 QQ1AAA 599 MW QQ9ZZX 599 TW")}),
       {"line 9: frequency 3499 kHz is outside the amateur bands: 3499 CW "
        "2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW",
        "line 10: frequency 14.025 is not a number of kHz: 14.025 CW "
        "2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 TW"}},
      {"modes outside the contest",
       Cabrillo({Qso("14085 RY 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("14085 cw 2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 TW")}),
       {"line 9: mode RY is not a contest mode (CW, PM, PH): 14085 RY "
        "2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW",
        "line 10: mode cw is not a contest mode (CW, PM, PH): 14085 cw "
        "2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 TW"}},
      {"exchanges outside the 35 codes",
       Cabrillo({Qso("3512 CW 2012-03-03 1405 QQ1AAA 599 UA QQ9ZZZ 599 mw"),
                 Qso("3512 CW 2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 MWA")}),
       {"line 9: sent exchange UA is not a district code: 3512 CW 2012-03-03 "
        "1405 QQ1AAA 599 UA QQ9ZZZ 599 mw",
        "line 9: received exchange mw is not a district code: 3512 CW "
        "2012-03-03 1405 QQ1AAA 599 UA QQ9ZZZ 599 mw",
        "line 10: received exchange MWA is not a district code: 3512 CW "
        "2012-03-03 1406 QQ1AAA 599 MW QQ9ZZY 599 MWA"}},
      // Blanks between the fields do not make two lines different.
      {"exact repeat",
       Cabrillo({kGood1, kGood2,
                 "QSO:  3512 CW 2012-03-03 1405 QQ1AAA        599 MW     "
                 "QQ9ZZZ        599 TW"}),
       {"line 11: exact repeat of line 9: 3512 CW 2012-03-03 1405 QQ1AAA 599 "
        "MW QQ9ZZZ 599 TW"}},
      // The tour is the clock hour of the QSO's own date: 14:59 repeats
      // 14:05; 15:00, another mode or band, or another day do not; PM and
      // DG are one mode.
      {"tour repeats",
       Cabrillo({kGood1,
                 Qso("3520 CW 2012-03-03 1459 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("3512 CW 2012-03-03 1500 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("3700 PH 2012-03-03 1410 QQ1AAA 59 MW QQ9ZZZ 59 TW"),
                 Qso("7012 CW 2012-03-03 1411 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("3512 CW 2012-03-04 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("3580 PM 2012-03-03 1420 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("3581 DG 2012-03-03 1421 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 Qso("3525 CW 2012-03-03 1433 QQ1AAA 599 MW QQ9ZZZ 599 TW")}),
       {"line 10: tour repeat of line 9 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3520 CW 2012-03-03 1459 QQ1AAA 599 MW QQ9ZZZ 599 TW",
        "line 16: tour repeat of line 15 (1420) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3581 DG 2012-03-03 1421 QQ1AAA 599 MW QQ9ZZZ 599 TW",
        "line 17: tour repeat of line 9 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3525 CW 2012-03-03 1433 QQ1AAA 599 MW QQ9ZZZ 599 "
        "TW"}},
      // A QSO listed for another fault is not the first of a tour.
      {"tour repeat of a listed QSO",
       Cabrillo({Qso("3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 XX"),
                 Qso("3520 CW 2012-03-03 1410 QQ1AAA 599 MW QQ9ZZZ 599 TW")}),
       {"line 9: received exchange XX is not a district code: 3512 CW "
        "2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 XX"}},
      {"claimed score differs",
       "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\nCLAIMED-SCORE: 9\r\n" +
           kGood1 + "\r\n" + kGood2 + "\r\nEND-OF-LOG:\r\n",
       {"line 3: CLAIMED-SCORE 9 differs from the log's score 8"}},
      {"claimed score agrees",
       "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\nCLAIMED-SCORE: 8\r\n" +
           kGood1 + "\r\n" + kGood2 + "\r\nEND-OF-LOG:\r\n",
       {}},
      {"claimed score not a number",
       "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\nCLAIMED-SCORE: many\r\n"
       "END-OF-LOG:\r\n",
       {"line 3: CLAIMED-SCORE many is not a number"}},
  };
  for (const FindingCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Checked checked;
    Check(c.log, "test.cbr", &checked);
    EXPECT_EQ(checked.lines, c.expected);
  }
}

TEST(LogCheckerTest, AdifFindingsNameTheRecord) {
  const std::string kRecord =
      "<CALL:6>QQ9ZZZ<QSO_DATE:8>20120303<TIME_ON:6>140512<FREQ:5>3.512"
      "<BAND:3>80m<RST_SENT:3>599<RST_RCVD:3>599<STX_STRING:2>MW"
      "<STATION_CALLSIGN:6>QQ1AAA";
  const FindingCase kCases[] = {
      {"clean", "<EOH>" + kRecord + "<MODE:2>CW<SRX_STRING:2>TW<EOR>", {}},
      // ADIF calls the plug-in's other modes by their host names.
      {"RTTY and a missing received exchange",
       "<EOH>" + kRecord + "<MODE:4>RTTY<SRX_STRING:2>TW<EOR>" + kRecord +
           "<MODE:2>CW<EOR>",
       {"record 1: mode RTTY is not a contest mode (CW, BPSK63, SSB): 3512 "
        "RTTY 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW",
        "record 2: received exchange is missing: 3512 CW 2012-03-03 1405 "
        "QQ1AAA 599 MW QQ9ZZZ 599 -"}},
      {"no call, no date, no band",
       "<EOH><CALL:0><QSO_DATE:8>20120230<TIME_ON:4>1405<MODE:2>CW"
       "<RST_SENT:3>599<RST_RCVD:3>599<STX_STRING:2>MW<SRX_STRING:2>TW<EOR>",
       {"record 1: missing CALL: - CW 20120230 1405 - 599 MW - 599 TW",
        "record 1: no band: neither BAND nor FREQ names an amateur band: - CW "
        "20120230 1405 - 599 MW - 599 TW",
        "record 1: QSO_DATE and TIME_ON 20120230 1405 are not a valid UTC date "
        "(yyyymmdd) and time: - CW 20120230 1405 - 599 MW - 599 TW"}},
      // The plug-in's duplicate test: every field, the seconds included.
      {"exact repeat and a tour repeat a few seconds later",
       "<EOH>" + kRecord + "<MODE:2>CW<SRX_STRING:2>TW<EOR>" + kRecord +
           "<MODE:2>CW<SRX_STRING:2>TW<EOR>"
           "<CALL:6>QQ9ZZZ<QSO_DATE:8>20120303<TIME_ON:6>140513<FREQ:5>3.512"
           "<BAND:3>80m<RST_SENT:3>599<RST_RCVD:3>599<STX_STRING:2>MW"
           "<MODE:2>CW<SRX_STRING:2>TW<EOR>",
       {"record 2: exact repeat of record 1: 3512 CW 2012-03-03 1405 QQ1AAA "
        "599 MW QQ9ZZZ 599 TW",
        "record 3: tour repeat of record 1 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3512 CW 2012-03-03 1405 - 599 MW QQ9ZZZ 599 TW"}},
  };
  for (const FindingCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Checked checked;
    Check(c.log, "test.adi", &checked);
    EXPECT_EQ(checked.lines, c.expected);
  }
}

// The format is told by the content first, then by the extension; bytes
// that are neither give an error naming the place.
TEST(LogCheckerTest, TellsTheFormatOrRefusesTheFile) {
  struct Case {
    const char* what;
    std::string text;
    std::string name;
    bool ok;
    LogFormat format;
    std::string error;
  };
  const Case kCases[] = {
      {"Cabrillo named .adi", Cabrillo({kGood1}), "x.adi", true,
       LogFormat::kCabrillo, ""},
      {"ADIF named .txt", "<CALL:6>QQ9ZZZ<EOR>", "x.txt", true,
       LogFormat::kAdif, ""},
      {"empty file", "", "x.cbr", false, LogFormat::kCabrillo,
       "not a log: no Cabrillo START-OF-LOG: or QSO: line and no ADIF record"},
      {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "x.png", false,
       LogFormat::kCabrillo,
       "not a log: no Cabrillo START-OF-LOG: or QSO: line and no ADIF record"},
      {"ADIF cut short", "<EOH><CALL:6>QQ9", "x.adi", false, LogFormat::kAdif,
       "line 1, byte 5, record 1, field CALL: data shorter than its length "
       "(file truncated)"},
      {"ADIF without records", "no tags at all", "x.adi", false,
       LogFormat::kAdif,
       "not a log: no ADIF record (<EOR>) and no Cabrillo START-OF-LOG: line"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FinishedLog log;
    ReadError error;
    EXPECT_EQ(ReadFinishedLog(c.text, c.name, &log, &error), c.ok);
    EXPECT_EQ(log.format, c.format);
    EXPECT_EQ(error.message, c.error);
  }
}

// The whole text report of a small log, byte for byte.
TEST(LogCheckerTest, TextReportShowsFindingsThenBothScores) {
  Checked checked;
  Check("START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\nCLAIMED-SCORE: 17\r\n" +
            kGood1 + "\r\n" + kGood2 + "\r\n" +
            Qso("3520 CW 2012-03-03 1430 QQ1AAA 599 MW QQ9ZZZ 599 TW") +
            "\r\n" + Qso("3530 CW 2012-03-03 1431 QQ1AAA 599 MW QQ5AB 599 UA") +
            "\r\nEND-OF-LOG:\r\n",
        "my.cbr", &checked);
  EXPECT_EQ(
      TextReport("my.cbr", checked.log, checked.report),
      "logcheck: my.cbr: Cabrillo log, 4 QSOs\n"
      "line 3: CLAIMED-SCORE 17 differs from the log's score 13\n"
      "line 6: tour repeat of line 4 (1405) in the tour 2012-03-03 14:00-14:59 "
      "UTC: 3520 CW 2012-03-03 1430 QQ1AAA 599 MW QQ9ZZZ 599 TW\n"
      "line 7: received exchange UA is not a district code: 3530 CW 2012-03-03 "
      "1431 QQ1AAA 599 MW QQ5AB 599 UA\n"
      "3 findings, 2 QSOs listed\n"
      "\n"
      "          ---- plug-in ----    ---- checked ----    ----- lost ------\n"
      "band      QSOs mults points    QSOs mults points    QSOs mults points\n"
      "80           3     2      9       1     1      4       2     1      5\n"
      "20           1     1      4       1     1      4       0     0      0\n"
      "Total        4     3     13       2     2      8       2     1      5\n"
      "\n"
      "Score as the plug-in computes it: 13 (CLAIMED-SCORE: 17)\n"
      "Score with the listed QSOs struck: 8\n");
}

// A log the plug-in itself exported (a pass through its own entry, the
// header confirmed) checks clean, and the score is the plug-in's own:
// CLAIMED-SCORE and every band row.
TEST(LogCheckerTest, PluginExportChecksCleanWithTheSameScore) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  dialog.responder = [](HeaderDialogFields* fields) {
    fields->callsign = "QQ1AAA";
    fields->category_operator = "SINGLE-OP";
    fields->category_band = "ALL";
    fields->category_power = "LOW";
    fields->address = "Line one\r\nLine two";
    return DialogResult::kOk;
  };
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 1);
  int minute = 0;
  auto add = [&](const char* call, const char* band, uint32_t khz,
                 const char* mode, const char* rcvd) {
    HostArguments host;
    host.my_call = "QQ1AAA";
    host.call = call;
    host.band = band;
    host.mode = mode;
    host.rst_sent = "599";
    host.rst_rcvd = "579";
    host.exch_sent = "MW";
    host.exch_rcvd = rcvd;
    host.freq_hz = khz * 1000;
    host.time = FromCalendarTime(
        CalendarTime{2012, 3, 3, 12 + minute / 60, minute % 60, 0});
    minute += 7;
    EXPECT_EQ(plugin.AddData(host), kAccepted);
  };
  add("QQ9ZZZ", "80", 3512, "CW", "TW");
  add("QQ8YYY", "80", 3580, "BPSK63", "TW");
  add("QQ7XXX", "80", 3585, "BPSK62", "RA");
  add("QQ9ZZZ", "20", 14250, "SSB", "TW");
  add("QQ6WWW", "160", 1830, "CW", "JR");
  add("QQ9ZZZ", "80", 3700, "SSB", "TW");  // another mode in the same tour
  int32_t handed_back = 0;
  plugin.GetResult(&handed_back);
  ASSERT_EQ(handed_back, -1);  // the log was written
  const LogScore score = ScoreLog(plugin.table());
  ASSERT_EQ(platform.files.count("QQ1AAA.cbr"), 1u);

  Checked checked;
  Check(platform.files["QQ1AAA.cbr"], "QQ1AAA.cbr", &checked);
  EXPECT_EQ(checked.report.findings.size(), 0u) << checked.lines.at(0);
  EXPECT_EQ(checked.report.score, score.score());
  EXPECT_EQ(checked.report.checked_score, score.score());
  ASSERT_EQ(checked.report.bands.size(), score.bands.size());
  for (size_t i = 0; i < score.bands.size(); ++i) {
    SCOPED_TRACE(score.bands[i].band);
    EXPECT_EQ(checked.report.bands[i].band, score.bands[i].band);
    EXPECT_EQ(checked.report.bands[i].plugin.qsos, score.bands[i].qsos);
    EXPECT_EQ(checked.report.bands[i].plugin.mults, score.bands[i].new_codes);
    EXPECT_EQ(checked.report.bands[i].plugin.points, score.bands[i].points);
  }
}

void ExpectPluginScore(const CheckReport& report, const LogScore& plugin) {
  EXPECT_EQ(report.score, plugin.score());
  EXPECT_EQ(report.plugin_total.mults, plugin.new_total);
  ASSERT_EQ(report.bands.size(), plugin.bands.size());
  for (size_t i = 0; i < plugin.bands.size(); ++i) {
    const BandTally& want = plugin.bands[i];
    const BandRow& row = report.bands[i];
    SCOPED_TRACE("band " + std::to_string(i) + " \"" + want.band + "\"");
    EXPECT_EQ(row.band, want.band);
    EXPECT_EQ(row.plugin.qsos, want.qsos);
    EXPECT_EQ(row.plugin.mults, want.new_codes);
    EXPECT_EQ(row.plugin.points, want.points);
    EXPECT_EQ(row.modes.cw, want.cw);
    EXPECT_EQ(row.modes.bpsk63, want.bpsk63);
    EXPECT_EQ(row.modes.ssb, want.ssb);
  }
}

std::string AdifField(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

std::string AdifQso(const std::string& call, const std::string& band,
                    const std::string& mode, const std::string& rcvd,
                    const std::string& time = "140512") {
  return AdifField("CALL", call) + AdifField("QSO_DATE", "20120303") +
         AdifField("TIME_ON", time) + AdifField("BAND", band) +
         AdifField("MODE", mode) + AdifField("RST_SENT", "599") +
         AdifField("RST_RCVD", "599") + AdifField("STX_STRING", "MW") +
         AdifField("SRX_STRING", rcvd) + "<EOR>\n";
}

// logcheck tallies the score itself; it must be the plug-in's to the last
// point: the band order, each band's QSOs, multipliers, points and mode
// columns, for the QSOs the plug-in takes whether or not a finding lists
// them.
TEST(LogCheckerTest, OwnTallyIsThePluginsScore) {
  struct Case {
    const char* what;
    std::string text;
    const char* name;
  };
  const Case kCases[] = {
      // Bands met out of order, VHF by name; every mode code; a received
      // text that is no district code (a multiplier to the plug-in), in
      // another case too; an exact and a tour repeat; a line without a
      // band (a band row of its own) and one with a bad date (scored).
      {"Cabrillo",
       Cabrillo(
           {Qso("14200 PH 2012-03-03 1400 QQ1AAA 59 MW QQ2BBB 59 TW"),
            Qso("3512 CW 2012-03-03 1401 QQ1AAA 599 MW QQ3CCC 599 TW"),
            Qso("50 CW 2012-03-03 1402 QQ1AAA 599 MW QQ4DDD 599 RA"),
            Qso("1.2G PH 2012-03-03 1403 QQ1AAA 59 MW QQ4DDD 59 RA"),
            Qso("1830 CW 2012-03-03 1404 QQ1AAA 599 MW QQ5EEE 599 XX"),
            Qso("1831 CW 2012-03-03 1405 QQ1AAA 599 MW QQ6FFF 599 xx"),
            Qso("1832 CW 2012-03-03 1406 QQ1AAA 599 MW QQ7GGG 599 XX"),
            Qso("3580 PM 2012-03-03 1407 QQ1AAA 599 MW QQ8HHH 599 PO"),
            Qso("3581 DG 2012-03-03 1408 QQ1AAA 599 MW QQ9III 599 PO"),
            Qso("3581 DG 2012-03-03 1408 QQ1AAA 599 MW QQ9III 599 PO"),
            Qso("3520 CW 2012-03-03 1459 QQ1AAA 599 MW QQ3CCC 599 SB"),
            Qso("14085 RY 2012-03-03 1409 QQ1AAA 599 MW QQ2BBB 599 TW"),
            Qso("3499 CW 2012-03-03 1410 QQ1AAA 599 MW QQ2BBB 599 IW"),
            Qso("7012 CW 2012-02-30 1411 QQ1AAA 599 MW QQ2BBB 599 IW"),
            Qso("7013 CW 2012-03-03 1412 QQ1AAA 599 MW QQ2BBB 599"),
            Qso("28010 CW 2012-03-03 1413 QQ1AAA 599 MW QQ2BBB 599 TW")}),
       "t.cbr"},
      // The plug-in's duplicate test refuses an equal record; BPSK62 is
      // scored in no mode column; a record without a call puts its band in
      // the list but counts nothing; "80" and "080" tie in the band order.
      {"ADIF",
       "<EOH>\n" + AdifQso("QQ2BBB", "20m", "SSB", "TW") +
           AdifQso("QQ2BBB", "20m", "SSB", "TW") +
           AdifQso("QQ2BBB", "20m", "SSB", "TW", "140513") +
           AdifQso("QQ3CCC", "80", "BPSK62", "RA") +
           AdifQso("QQ4DDD", "080", "PSK63", "RA") +
           AdifQso("", "40m", "CW", "SB") +
           AdifQso("QQ5EEE", "80", "CW", "zz") +
           AdifQso("QQ6FFF", "2m", "RTTY", "TW") +
           AdifQso("QQ7GGG", "160m", "CW", "") +
           AdifQso("QQ8HHH", "10m", "CW", "RA", "2460"),
       "t.adi"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Checked checked;
    Check(c.text, c.name, &checked);
    EXPECT_FALSE(checked.report.findings.empty());
    ExpectPluginScore(checked.report, PluginPassScore(checked.log));
  }
}

// Faults that an independent checker found from outside, one row each:
// the finding lines logcheck gives now.
TEST(LogCheckerTest, FaultsFoundFromOutside) {
  std::vector<std::string> plugin_lines;
  const DateTime at_1406 =
      FromCalendarTime(CalendarTime{2012, 3, 3, 14, 6, 0});
  // What the plug-in writes for an empty sent report, a date-time the host
  // gave as invalid, and a call with a blank in it.
  AddCabrilloQso(&plugin_lines, "QQ1AAA", "QQ8ZZZ", 3512, "CW", at_1406, "",
                 "MW", "599", "RA");
  AddCabrilloQso(&plugin_lines, "QQ1AAA", "QQ8ZZY", 3513, "CW",
                 DateTime{0.0, kDateTimeInvalid}, "599", "MW", "599", "RA");
  AddCabrilloQso(&plugin_lines, "QQ1AAA", "QQ8 ZZX", 3514, "CW", at_1406,
                 "599", "MW", "599", "TW");
  std::string plugin_log =
      "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\nCLAIMED-SCORE: 9\r\n";
  for (const std::string& line : plugin_lines) plugin_log += line;
  plugin_log += "END-OF-LOG:\r\n";
  const std::string kAdifRecord =
      "<CALL:6>QQ9ZZZ<QSO_DATE:8>20120303<MODE:2>CW<RST_SENT:3>599"
      "<RST_RCVD:3>599<STX_STRING:2>MW<SRX_STRING:2>TW";
  struct Case {
    const char* what;
    std::string log;
    const char* name;
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      // The plug-in admitted and scored all three: the claimed score is
      // the log's; the lines with an empty field are incomplete.
      {"empty fields of the plug-in's lines", plugin_log, "p.cbr",
       {"line 4: QSO line has no sent report: 3512 CW 2012-03-03 1406 QQ1AAA "
        "- MW QQ8ZZZ 599 RA",
        "line 5: QSO line has no date and time: 3513 CW - - QQ1AAA 599 MW "
        "QQ8ZZY 599 RA"}},
      {"a call in small letters is the same station",
       Cabrillo({kGood1,
                 Qso("3520 CW 2012-03-03 1430 QQ1AAA 599 MW qq9zzz 599 TW")}),
       "t.cbr",
       {"line 10: tour repeat of line 9 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3520 CW 2012-03-03 1430 QQ1AAA 599 MW qq9zzz 599 "
        "TW"}},
      // FREQ gives the band; a BAND beside it that names none or another
      // is noted, and the repeats on 80 m are listed.
      {"ADIF band from the frequency",
       "<EOH>" + kAdifRecord + "<TIME_ON:4>1405<FREQ:5>3.512<BAND:3>80m<EOR>" +
           kAdifRecord + "<TIME_ON:4>1410<FREQ:5>3.520<BAND:6>3.5MHz<EOR>" +
           kAdifRecord + "<TIME_ON:4>1415<FREQ:5>3.530<BAND:3>xyz<EOR>" +
           kAdifRecord + "<TIME_ON:4>1420<FREQ:5>3.540<BAND:3>40m<EOR>",
       "t.adi",
       {"record 2: BAND 3.5MHz names no amateur band; the band of FREQ "
        "counts: 3520 CW 2012-03-03 1410 - 599 MW QQ9ZZZ 599 TW",
        "record 2: tour repeat of record 1 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3520 CW 2012-03-03 1410 - 599 MW QQ9ZZZ 599 TW",
        "record 3: BAND xyz names no amateur band; the band of FREQ counts: "
        "3530 CW 2012-03-03 1415 - 599 MW QQ9ZZZ 599 TW",
        "record 3: tour repeat of record 1 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3530 CW 2012-03-03 1415 - 599 MW QQ9ZZZ 599 TW",
        "record 4: BAND 40m is not the band of FREQ 3.540 MHz, which counts: "
        "3540 CW 2012-03-03 1420 - 599 MW QQ9ZZZ 599 TW",
        "record 4: tour repeat of record 1 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3540 CW 2012-03-03 1420 - 599 MW QQ9ZZZ 599 TW"}},
      // The earliest QSO of the tour stays, wherever it stands in the file.
      {"the tour's first QSO is the earliest",
       Cabrillo({Qso("3520 CW 2012-03-03 1430 QQ1AAA 599 MW QQ9ZZZ 599 TW"),
                 kGood1}),
       "t.cbr",
       {"line 9: tour repeat of line 10 (1405) in the tour 2012-03-03 "
        "14:00-14:59 UTC: 3520 CW 2012-03-03 1430 QQ1AAA 599 MW QQ9ZZZ 599 "
        "TW"}},
      {"a date before 1970 is a date",
       Cabrillo({Qso("3512 CW 1969-12-31 2359 QQ1AAA 599 MW QQ9ZZZ 599 TW")}),
       "t.cbr", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Checked checked;
    Check(c.log, c.name, &checked);
    EXPECT_EQ(checked.lines, c.expected);
    ExpectPluginScore(checked.report, PluginPassScore(checked.log));
  }
}

std::string ReadSample() {
  std::ifstream file(LOGCHECK_SAMPLE_LOG, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

// On the sample log: the plug-in's score is that of the plug-in's own pass
// over every record, and the checked score that of a pass over the records
// no finding lists.
TEST(LogCheckerTest, SampleLogScoresMatchThePluginsPasses) {
  const std::string text = ReadSample();
  ASSERT_FALSE(text.empty()) << LOGCHECK_SAMPLE_LOG;
  Checked checked;
  Check(text, "sample_contest.adi", &checked);
  std::set<size_t> listed;
  for (const Finding& f : checked.report.findings) {
    if (f.qso >= 0) listed.insert(f.place);
  }
  EXPECT_EQ(listed.size(), checked.report.listed_count);

  std::vector<bool> kept(checked.log.qsos.size(), true);
  for (size_t i = 0; i < checked.log.qsos.size(); ++i) {
    kept[i] = listed.count(checked.log.qsos[i].place) == 0;
  }
  EXPECT_EQ(checked.report.score, PluginPassScore(checked.log).score());
  EXPECT_EQ(checked.report.checked_score,
            PluginPassScore(checked.log, &kept).score());
  EXPECT_LT(checked.report.checked_score, checked.report.score);
  // What the sample is there to show.
  std::set<FindingKind> kinds;
  for (const Finding& f : checked.report.findings) kinds.insert(f.kind);
  for (FindingKind kind :
       {FindingKind::kBadMode, FindingKind::kBadExchange,
        FindingKind::kExactRepeat, FindingKind::kTourRepeat}) {
    EXPECT_EQ(kinds.count(kind), 1u) << FindingKindName(kind);
  }
}

}  // namespace
}  // namespace stats::logcheck
