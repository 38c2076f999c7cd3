// Tests of the texts an ADIF record reads as: the fields in the form of a
// Cabrillo QSO line, kept by the log for as long as it lives.
#include "logfile/finished_log.h"

#include <gtest/gtest.h>

#include <string>

namespace stats::logfile {
namespace {

TEST(FinishedLogAdifTest, RecordsReadAsCabrilloFields) {
  struct Row {
    const char* record;  // between <EOH> and <EOR>
    const char* fields;  // QsoFields of the QSO read
  } rows[] = {
      // kHz from MHz, the date and time as a Cabrillo line writes them.
      {"<CALL:6>QQ2BBB<QSO_DATE:8>20120303<TIME_ON:6>140659<FREQ:6>14.0255"
       "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>579<STX_STRING:2>MW"
       "<SRX_STRING:2>RA<STATION_CALLSIGN:6>QQ1AAA",
       "14025 CW 2012-03-03 1406 QQ1AAA 599 MW QQ2BBB 579 RA"},
      // No FREQ: no frequency; PSK63 is the host's BPSK63.
      {"<CALL:6>QQ2BBB<QSO_DATE:8>20120303<TIME_ON:4>0001<BAND:3>80m"
       "<MODE:3>PSK<SUBMODE:5>PSK63<RST_SENT:3>599<RST_RCVD:3>599"
       "<STX_STRING:2>MW<SRX_STRING:2>ra<STATION_CALLSIGN:6>QQ1AAA",
       "- BPSK63 2012-03-03 0001 QQ1AAA 599 MW QQ2BBB 599 ra"},
      // A date that is none: the texts as written.
      {"<CALL:6>QQ2BBB<QSO_DATE:8>20120230<TIME_ON:4>2460<FREQ:5>3.512"
       "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<STX_STRING:2>MW"
       "<SRX_STRING:2>RA<STATION_CALLSIGN:6>QQ1AAA",
       "3512 CW 20120230 2460 QQ1AAA 599 MW QQ2BBB 599 RA"},
      // Fields missing: empty texts.
      {"<CALL:6>QQ2BBB<FREQ:5>7.000", "7000 - - - - - - QQ2BBB - -"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record);
    // The record many times over: the first one's texts must outlive the
    // reading of the rest.
    std::string text = "<ADIF_VER:5>3.1.0<EOH>\n";
    for (int i = 0; i < 200; ++i) text += std::string(row.record) + "<EOR>\n";
    FinishedLog log;
    ReadError error;
    ASSERT_TRUE(ReadFinishedLog(text, "log.adi", &log, &error))
        << error.message;
    ASSERT_EQ(log.qsos.size(), 200u);
    EXPECT_EQ(QsoFields(log.qsos.front()), row.fields);
    EXPECT_EQ(QsoFields(log.qsos.back()), row.fields);
  }
}

}  // namespace
}  // namespace stats::logfile
