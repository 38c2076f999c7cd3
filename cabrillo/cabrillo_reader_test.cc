// Tests of the Cabrillo reader: the plug-in's own lines read back by their
// layout, other loggers' lines by their fields, the header's faults.
#include "cabrillo/cabrillo_reader.h"

#include <string>
#include <vector>

#include "cabrillo/cabrillo_writer.h"
#include "gtest/gtest.h"

namespace stats {
namespace {

// Collects what the reader finds as text.
class RecordingSink : public CabrilloSink {
 public:
  // Kept by value, but each QSO's texts are views into the text given to ReadCabrillo, so they are
  // read only while that text still lives, within the same loop pass.
  std::vector<CabrilloQso> qsos;
  std::vector<std::string> faults;  // "line N: text"
  std::vector<std::string> tags;    // "TAG=value"

  // The line number is dropped; every tag line adds one entry, so `tags.size()` counts the tag
  // lines the reader saw.
  void OnTag(size_t, std::string_view tag, std::string_view value) override {
    tags.push_back(std::string(tag) + "=" + std::string(value));
  }
  void OnQso(const CabrilloQso& qso) override { qsos.push_back(qso); }
  void OnFault(CabrilloFault, size_t line, bool,
               std::string text) override {
    // Only the line and text are kept, in the order the reader reports them; the fault kind and
    // the QSO-line flag are not compared.
    faults.push_back("line " + std::to_string(line) + ": " + text);
  }
};

// Joins every column, the empty ones too, so a missing field shows as two bars in a row: an empty
// sent report gives "QQ1AAA||MW".
std::string Fields(const CabrilloQso& qso) {
  std::string text;
  for (std::string_view field : qso.fields) {
    text += (text.empty() ? "" : "|") + std::string(field);
  }
  return text;
}

// The plug-in's writer makes the line; the reader gives back each field in
// its column, the empty ones too.
TEST(CabrilloReaderTest, ReadsThePluginsLinesByTheirLayout) {
  const DateTime when = FromCalendarTime(CalendarTime{2012, 3, 3, 14, 6, 0});
  // The writer gives an invalid time no date or time text, and the reader gives those two columns
  // back empty, so that QSO is not complete.
  const DateTime no_time{0.0, kDateTimeInvalid};
  struct Case {
    const char* what;
    const char* own_call;
    const char* rst_sent;
    const char* call;
    DateTime time;
    const char* fields;  // as read, "|" between them
    bool complete;
  };
  // A blank inside the call still reads as one field, because the plug-in's lines are cut by the
  // layout's columns and not at blanks.
  const Case kCases[] = {
      {"every field", "QQ1AAA", "599", "QQ8ZZZ", when,
       "3512|CW|2012-03-03|1406|QQ1AAA|599|MW|QQ8ZZZ|599|RA", true},
      {"empty sent report", "QQ1AAA", "", "QQ8ZZZ", when,
       "3512|CW|2012-03-03|1406|QQ1AAA||MW|QQ8ZZZ|599|RA", false},
      {"no date (invalid host value)", "QQ1AAA", "599", "QQ8ZZZ", no_time,
       "3512|CW|||QQ1AAA|599|MW|QQ8ZZZ|599|RA", false},
      {"call with a blank", "QQ1AAA", "599", "QQ8 ZZZ", when,
       "3512|CW|2012-03-03|1406|QQ1AAA|599|MW|QQ8 ZZZ|599|RA", true},
      {"empty own call", "", "599", "QQ8ZZZ", when,
       "3512|CW|2012-03-03|1406||599|MW|QQ8ZZZ|599|RA", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines;
    // Every case writes 3512 kHz, so each QSO must come back on the 80 m band with that frequency.
    AddCabrilloQso(&lines, c.own_call, c.call, 3512, "CW", c.time, c.rst_sent,
                   "MW", "599", "RA");
    // The QSOs are views of the text, which outlives them here.
    const std::string text = "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\n" +
                             lines[0] + "END-OF-LOG:\r\n";
    RecordingSink sink;
    ReadCabrillo(text, &sink);
    ASSERT_EQ(sink.qsos.size(), 1u);
    const CabrilloQso& qso = sink.qsos[0];
    EXPECT_EQ(Fields(qso), c.fields);
    EXPECT_TRUE(qso.columns_known);
    EXPECT_EQ(qso.complete, c.complete);
    EXPECT_EQ(qso.band, "80");
    EXPECT_EQ(qso.freq_khz, 3512);
    // A fault is expected exactly when the QSO is incomplete, here an empty field or a missing
    // date and time.
    EXPECT_EQ(sink.faults.empty(), c.complete);
  }
}

TEST(CabrilloReaderTest, OtherLoggersLinesByTheirFields) {
  struct Case {
    const char* line;
    bool columns_known;
    bool has_contest_mode;
    ContestMode mode;
    const char* band;
    std::vector<std::string> faults;
  };
  const Case kCases[] = {
      {"QSO: 3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW", true, true,
       ContestMode::kCw, "80", {}},
      // DG is what other loggers write for PSK63.
      {"QSO: 7036 DG 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW", true, true,
       ContestMode::kBpsk63, "40", {}},
      {"QSO: 14085 RY 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW", true,
       false, ContestMode::kCw, "20", {}},
      {"QSO: 50 PH 2012-03-03 1405 QQ1AAA 59 MW QQ9ZZZ 59 TW 1", true, true,
       ContestMode::kSsb, "6", {}},
      {"QSO: 3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599", false, false,
       ContestMode::kCw, "",
       {"line 3: QSO line has 9 fields, not the 10 of this contest"}},
      {"QSO: 3499 CW 1969-12-31 2359 QQ1AAA 599 MW QQ9ZZZ 599 TW", true, true,
       ContestMode::kCw, "",
       {"line 3: frequency 3499 kHz is outside the amateur bands"}},
      {"QSO: 3512 CW 2012-02-30 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW", true, true,
       ContestMode::kCw, "80",
       {"line 3: date and time 2012-02-30 1405 are not a valid UTC date "
        "(yyyy-mm-dd) and time (hhmm)"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("START-OF-LOG: 3.0\nCALLSIGN: "
                                         "QQ1AAA\n") +
                             c.line + "\nEND-OF-LOG:\n";
    RecordingSink sink;
    ReadCabrillo(text, &sink);
    ASSERT_EQ(sink.qsos.size(), 1u);
    const CabrilloQso& qso = sink.qsos[0];
    EXPECT_EQ(qso.columns_known, c.columns_known);
    EXPECT_EQ(sink.faults, c.faults);
    // Without known columns the fields are not placed, so mode and band are not checked.
    if (!c.columns_known) continue;
    EXPECT_EQ(qso.has_contest_mode, c.has_contest_mode);
    if (c.has_contest_mode) {
      EXPECT_EQ(qso.mode, c.mode);
    }
    EXPECT_EQ(qso.band, c.band);
  }
}

// The date and time go straight into the host's date-time, before 1970 too.
TEST(CabrilloReaderTest, DateTimeIsTheHostsValue) {
  struct Case {
    const char* date;
    const char* time;
    bool ok;
    int64_t utc_minute;
  };
  // 2012-03-03 is 15402 days after 1970-01-01, so 15402 × 1440 + 14 × 60 + 5 = 22179725; one
  // minute before 1970 gives -1.
  const Case kCases[] = {
      {"2012-03-03", "1405", true, 22179725},
      {"1969-12-31", "2359", true, -1},
      {"2012-02-30", "1405", false, 0},
      {"2012-03-03", "2460", false, 0},
      {"03.03.2012", "1405", false, 0},
      {"2012-03-03", "14:05", false, 0},
      {"2012-3-3", "1405", false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    DateTime when{0.0, kDateTimeInvalid};
    int64_t minute = 0;
    ASSERT_EQ(ReadCabrilloDateTime(c.date, c.time, &when, &minute), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(minute, c.utc_minute);
    // Formatting the result gives back the same date and time text, so the moment survives the
    // round trip unchanged.
    EXPECT_EQ(FormatQsoTimeStamp(when), std::string(c.date) + " " + c.time);
  }
}

TEST(CabrilloReaderTest, HeaderFaultsNameTheirLines) {
  RecordingSink sink;
  // The byte-order mark is skipped. A lower-case tag and an empty CATEGORY-OVERLAY draw no fault.
  // The "73" after END-OF-LOG: is a bad line and leaves END-OF-LOG: short of the last line.
  ReadCabrillo(
      "\xEF\xBB\xBFTARVOK MELINDRASTU\r\nSTART-OF-LOG: 3.0\r\n"
      "CATEGORY-POWER: medium\r\ncategory-mode: mixed\r\nCATEGORY-X: Y\r\n"
      "CATEGORY-OVERLAY: \r\nEND-OF-LOG:\r\n73\r\n",
      &sink);
  // Faults found line by line come first, in file order; those known only at the end come after
  // them, each naming its line.
  EXPECT_EQ(sink.faults,
            (std::vector<std::string>{
                "line 3: CATEGORY-POWER: medium is not a Cabrillo 3.0 value",
                "line 5: CATEGORY-X is not a Cabrillo 3.0 category",
                "line 8: not a Cabrillo line: 73",
                "line 1: the log does not begin with START-OF-LOG:",
                "line 2: no CALLSIGN: with the station's call",
                "line 7: END-OF-LOG: is not the last line"}));
  EXPECT_EQ(sink.tags.size(), 6u);
}

}  // namespace
}  // namespace stats
