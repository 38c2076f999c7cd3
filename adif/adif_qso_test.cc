// Tests of the mapping from ADIF records to the host's QSO arguments.
#include "adif/adif_qso.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "contest/band_plan.h"
#include "gtest/gtest.h"

namespace stats::adif {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

struct DateCase {
  const char* date;
  const char* time;
  int32_t status;
  double day_count;  // whole days plus seconds of the day
};

TEST(HostQsoTest, DateAndTimeBecomeAnOleDate) {
  const DateCase kCases[] = {
      // The report's example moment: 07:05:40 on 3 March 2012.
      {"20120303", "070540", kDateTimeValid, 40971 + 25540 * kSecond},
      // HHMM has no seconds.
      {"20120303", "0705", kDateTimeValid, 40971 + 25500 * kSecond},
      // The epoch, and the first days of 1900.
      {"18991230", "0000", kDateTimeValid, 0.0},
      {"19000101", "000000", kDateTimeValid, 2.0},
      {"20000101", "235959", kDateTimeValid, 36526 + 86399 * kSecond},
      // Before the epoch the fraction still counts forward in the day.
      {"18991229", "0600", kDateTimeValid, -1.25},
      // Leap days: 2012 and 2000 have one, 2011 and 1900 do not.
      {"20120229", "1200", kDateTimeValid, 40968.5},
      {"20000229", "0000", kDateTimeValid, 36585.0},
      {"20110229", "1200", kDateTimeInvalid, 0.0},
      {"19000229", "1200", kDateTimeInvalid, 0.0},
      // The ends of the host's date range.
      {"01000101", "0000", kDateTimeValid, -657434.0},
      {"99991231", "2359", kDateTimeValid, 2958465 + 86340 * kSecond},
      {"00991231", "2359", kDateTimeInvalid, 0.0},
      // Blanks around the values are tolerated.
      {" 20120303 ", "0705 ", kDateTimeValid, 40971 + 25500 * kSecond},
      // Malformed dates.
      {"", "1200", kDateTimeInvalid, 0.0},
      {"2012033", "1200", kDateTimeInvalid, 0.0},
      {"2012-03-03", "1200", kDateTimeInvalid, 0.0},
      {"20121303", "1200", kDateTimeInvalid, 0.0},
      {"20120300", "1200", kDateTimeInvalid, 0.0},
      {"20120431", "1200", kDateTimeInvalid, 0.0},
      {"2O120303", "1200", kDateTimeInvalid, 0.0},
      // Malformed or missing times.
      {"20120303", "", kDateTimeInvalid, 0.0},
      {"20120303", "2400", kDateTimeInvalid, 0.0},
      {"20120303", "1260", kDateTimeInvalid, 0.0},
      {"20120303", "120060", kDateTimeInvalid, 0.0},
      {"20120303", "12345", kDateTimeInvalid, 0.0},
      {"20120303", "12:00", kDateTimeInvalid, 0.0},
  };
  for (const DateCase& c : kCases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    DateTime time = QsoDateTime(c.date, c.time);
    EXPECT_EQ(time.status, c.status);
    EXPECT_NEAR(time.day_count, c.day_count, 1e-9);
  }
}

TEST(HostQsoTest, FrequencyInMhzBecomesHz) {
  struct Case {
    const char* mhz;
    bool ok;
    uint32_t hz;
  };
  const Case kCases[] = {
      {"14.025", true, 14025000},
      {"3.512999", true, 3512999},   // exact: no binary rounding error
      {"3.5129994", true, 3512999},  // below half a Hz: down
      {"3.5129995", true, 3513000},  // half a Hz: up
      {"7", true, 7000000},
      {"7.", true, 7000000},
      {".5", true, 500000},
      {" 1.8305 ", true, 1830500},
      {"0", true, 0},
      {"14.0250000000001", true, 14025000},
      {"4294.967295", true, 4294967295u},  // the largest host value
      {"4294.9672955", false, 0},          // rounds past it
      {"10368.1", false, 0},               // 3 cm: beyond the argument
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {".", false, 0},
      {"14,025", false, 0},
      {"-3.5", false, 0},
      {"+3.5", false, 0},
      {"1e6", false, 0},
      {"14.0.25", false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mhz);
    uint32_t hz = 0;
    EXPECT_EQ(FrequencyHz(c.mhz, &hz), c.ok);
    EXPECT_EQ(hz, c.hz);
  }
}

TEST(HostQsoTest, BandLosesItsMetreUnit) {
  struct Case {
    const char* adif;
    const char* host;
  };
  const Case kCases[] = {
      {"80m", "80"},      {"20M", "20"},      {"160m", "160"},
      {"2m", "2"},        {"1.25m", "1.25"},   // metre bands: the number alone
      {"70cm", "70cm"},   {"23CM", "23cm"},    // centimetre bands keep the unit
      {"6mm", "6mm"},                          // so 6mm is not 6m
      {" 40m ", "40"},    {"80", "80"},        // blanks; a bare number stays
      {"submm", "submm"}, {"SUBMM", "SUBMM"},  // unknown names as written
      {"m", "m"},         {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.adif);
    EXPECT_EQ(HostBand(c.adif), c.host);
  }
}

TEST(HostQsoTest, ModeAndSubmodeGiveTheHostModeName) {
  struct Case {
    const char* mode;
    const char* submode;
    const char* host;
  };
  const Case kCases[] = {
      {"CW", "", "CW"},
      {"cw", "", "CW"},       // ADIF enumerations ignore case
      {"CW", "PCW", "CW"},    // a CW submode is still the host's CW
      {"SSB", "USB", "SSB"},  // sidebands are one host mode
      {"SSB", "LSB", "SSB"},
      {"PSK", "BPSK63", "BPSK63"},
      {"PSK", "bpsk31", "BPSK31"},
      {"PSK", "PSK63", "BPSK63"},  // ADIF's name for the same mode
      {"PSK63", "", "BPSK63"},     // older logs write it as the mode
      {"PSK", "QPSK63", "QPSK63"},
      {"PSK", "", "PSK"},
      {"RTTY", "ASCI", "RTTY"},
      {"MFSK", "FT4", "FT4"},  // otherwise the submode
      {"FT8", "", "FT8"},      // else the mode
      {" ssb ", "", "SSB"},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.submode);
    EXPECT_EQ(HostMode(c.mode, c.submode), c.host);
  }
}

AdifLog Parse(const std::string& text) {
  AdifLog log;
  AdifError error;
  EXPECT_TRUE(ParseAdif(text, &log, &error)) << error.Message();
  return log;
}

TEST(HostQsoTest, OwnCallPrecedence) {
  struct Case {
    const char* what;
    const char* text;
    const char* override_call;
    const char* own;
  };
  const Case kCases[] = {
      {"command line wins", "<STATION_CALLSIGN:6>QQ1AAA<EOR>", "QQ2BBB",
       "QQ2BBB"},
      {"record station call",
       "<OPERATOR:6>QQ3CCC<STATION_CALLSIGN:6>QQ1AAA<EOR>", "", "QQ1AAA"},
      {"record operator", "<OPERATOR:6>QQ3CCC<EOR>", "", "QQ3CCC"},
      {"empty station call falls through",
       "<STATION_CALLSIGN:0><OPERATOR:6>QQ3CCC<EOR>", "", "QQ3CCC"},
      {"header station call",
       "h<STATION_CALLSIGN:6>QQ4DDD<OPERATOR:6>QQ5EEE<EOH><CALL:1>X<EOR>", "",
       "QQ4DDD"},
      {"header operator", "h<OPERATOR:6>QQ5EEE<EOH><CALL:1>X<EOR>", "",
       "QQ5EEE"},
      {"record before header",
       "h<STATION_CALLSIGN:6>QQ4DDD<EOH><OPERATOR:6>QQ3CCC<EOR>", "", "QQ3CCC"},
      {"nothing", "<CALL:1>X<EOR>", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    AdifLog log = Parse(c.text);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(OwnCall(log, &log.records[0], c.override_call), c.own);
  }
  AdifLog log = Parse("h<OPERATOR:6>QQ5EEE<EOH>");
  EXPECT_EQ(OwnCall(log, nullptr, ""), "QQ5EEE");
}

TEST(HostQsoTest, MapsAWholeRecord) {
  AdifLog log = Parse(
      "<STATION_CALLSIGN:6>QQ1AAA<CALL:6>QQ9ZZZ<QSO_DATE:8>20120223"
      "<TIME_ON:4>1405<BAND:3>20m<FREQ:6>14.025<MODE:2>CW<RST_SENT:3>599"
      "<RST_RCVD:3>579<STX_STRING:2>MA<SRX_STRING:2>TW<PFX:3>QQ9<EOR>");
  AdifQso qso = MapQso(log, log.records.at(0), "");
  EXPECT_EQ(qso.my_call, "QQ1AAA");
  EXPECT_EQ(qso.call, "QQ9ZZZ");
  EXPECT_EQ(qso.prefix, "QQ9");
  EXPECT_EQ(qso.band, "20");
  EXPECT_EQ(qso.mode, "CW");
  EXPECT_EQ(qso.rst_sent, "599");
  EXPECT_EQ(qso.rst_rcvd, "579");
  EXPECT_EQ(qso.exch_sent, "MA");
  EXPECT_EQ(qso.exch_rcvd, "TW");
  EXPECT_EQ(qso.freq_hz, 14025000u);
  EXPECT_EQ(qso.time.status, kDateTimeValid);
  EXPECT_NEAR(qso.time.day_count, 40962 + (14 * 3600 + 5 * 60) * kSecond, 1e-9);
}

TEST(HostQsoTest, TextsAreCopiedAsWrittenAndMissingFieldsAreEmpty) {
  AdifLog log = Parse(
      "<CALL:7>qq9zzz <SRX_STRING:3> MW<NAME:4>\xC8\xE2\xE0\xED"
      "<FREQ:5>3.5x1<EOR>");
  AdifQso qso = MapQso(log, log.records.at(0), "");
  EXPECT_EQ(qso.call, "qq9zzz ");  // no case change, no trimming
  EXPECT_EQ(qso.exch_rcvd, " MW");
  EXPECT_EQ(qso.exch_sent, "");
  EXPECT_EQ(qso.rst_sent, "");
  EXPECT_EQ(qso.mode, "");
  EXPECT_EQ(qso.my_call, "");
  EXPECT_EQ(qso.freq_hz, 0u);  // malformed FREQ
  EXPECT_EQ(qso.band, "");     // and so no band from it either
  EXPECT_EQ(qso.time.status, kDateTimeInvalid);
}

TEST(HostQsoTest, BandFallsBackToTheFrequency) {
  AdifLog log = Parse("<FREQ:5>7.012<EOR><FREQ:5>7.012<BAND:3>80m<EOR>");
  EXPECT_EQ(MapQso(log, log.records.at(0), "").band, "40");
  // BAND, when present, wins even when the two disagree.
  EXPECT_EQ(MapQso(log, log.records.at(1), "").band, "80");
}

// The committed sample log reads cleanly and holds what it is meant to show.
TEST(HostQsoTest, SampleLogIsAUsableContestLog) {
  std::ifstream file(STATS_SAMPLE_LOG, std::ios::binary);
  ASSERT_TRUE(file.good()) << STATS_SAMPLE_LOG;
  std::string text((std::istreambuf_iterator<char>(file)),
                   std::istreambuf_iterator<char>());
  AdifLog log;
  AdifError error;
  ASSERT_TRUE(ParseAdif(text, &log, &error)) << error.Message();
  EXPECT_GE(log.records.size(), 300u);
  EXPECT_LE(log.records.size(), 400u);

  std::set<std::string> bands, modes;
  int refused_mode = 0, no_rcvd = 0, no_sent = 0;
  for (const AdifRecord& record : log.records) {
    AdifQso qso = MapQso(log, record, "");
    SCOPED_TRACE(qso.call);
    EXPECT_EQ(qso.my_call, "QQ1AAA");
    EXPECT_EQ(qso.call.compare(0, 2, "QQ"), 0);
    EXPECT_EQ(qso.time.status, kDateTimeValid);
    EXPECT_EQ(BandOfHz(qso.freq_hz), qso.band);
    bands.insert(qso.band);
    modes.insert(qso.mode);
    bool contest_mode =
        qso.mode == "CW" || qso.mode == "SSB" || qso.mode == "BPSK63";
    if (!contest_mode) {
      ++refused_mode;
    } else if (qso.exch_rcvd.empty()) {
      ++no_rcvd;
    } else if (qso.exch_sent.empty()) {
      ++no_sent;
    }
  }
  EXPECT_EQ(bands,
            (std::set<std::string>{"160", "80", "40", "20", "15", "10"}));
  EXPECT_TRUE(modes.count("CW") && modes.count("SSB") && modes.count("BPSK63"));
  EXPECT_GT(refused_mode, 0);
  EXPECT_GT(no_rcvd, 0);
  EXPECT_GT(no_sent, 0);
}

}  // namespace
}  // namespace stats::adif
