// Tests of the Cabrillo writer: the mode codes, the QSO line, the header's
// multi-line values, the extra header lines and the failure message.
// Expected bytes are the log robot's format.
#include "cabrillo/cabrillo_writer.h"

#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "testing/fake_platform.h"

namespace stats {
namespace {


DateTime At(int day, int hour, int minute, int second = 0) {
  return FromCalendarTime({2012, 2, day, hour, minute, second});
}

TEST(CabrilloModeCodeTest, MapsTheContestModes) {
  const struct {
    ContestMode mode;
    const char* code;
  } kCases[] = {
      {ContestMode::kCw, "CW"},
      {ContestMode::kBpsk63, "PM"},
      {ContestMode::kBpsk62, "PM"},  // the same mode by its other name
      {ContestMode::kSsb, "PH"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(ModeName(c.mode));
    EXPECT_EQ(CabrilloModeCode(c.mode), c.code);
  }
}

TEST(AddCabrilloQsoTest, FormatsTheQsoLine) {
  DateTime invalid = At(23, 14, 5);
  invalid.status = kDateTimeInvalid;
  const struct {
    const char* what;
    const char* own_call;
    const char* call;
    int32_t freq_khz;
    const char* mode_code;
    DateTime time;
    const char* rst_sent;
    const char* exch_sent;
    const char* rst_rcvd;
    const char* exch_rcvd;
    std::string line;
  } kCases[] = {
      // The contest's own example: 14025 kHz CW at 14:05 on 23 February.
      {"example", "QQ1AAA", "QQ9ZZZ", 14025, "CW", At(23, 14, 5), "599", "MA",
       "599", "TW",
       "QSO: 14025 CW 2012-02-23 1405 QQ1AAA        599 MA     QQ9ZZZ        "
       "599 TW\r\n"},
      // Four digits of kHz leave two blanks after "QSO:".
      {"80 m", "QQ1AAA", "QQ9ZZZ", 3512, "PM", At(23, 9, 0), "599", "MA",
       "599", "TW",
       "QSO:  3512 PM 2012-02-23 0900 QQ1AAA        599 MA     QQ9ZZZ        "
       "599 TW\r\n"},
      // Seconds are dropped, not rounded into the minute.
      {"seconds", "QQ1AAA", "QQ9ZZZ", 7010, "CW", At(1, 23, 59, 59), "5NN",
       "MA", "5NN", "TW",
       "QSO:  7010 CW 2012-02-01 2359 QQ1AAA        5NN MA     QQ9ZZZ        "
       "5NN TW\r\n"},
      // Widths are minimums: long values push the later columns right.
      {"long values", "QQ1AAA/QQ2BBB/P", "QQ9ZZZ/QQ8YYY/M", 123456, "PH",
       At(23, 14, 5), "5999", "MA-MA-MA", "59", "TW",
       "QSO: 123456 PH 2012-02-23 1405 QQ1AAA/QQ2BBB/P 5999 MA-MA-MA "
       "QQ9ZZZ/QQ8YYY/M 59  TW\r\n"},
      // A time without calendar form leaves its column empty.
      {"invalid time", "QQ1AAA", "QQ9ZZZ", 14025, "CW", invalid, "599", "MA",
       "599", "TW",
       "QSO: 14025 CW  QQ1AAA        599 MA     QQ9ZZZ        599 TW\r\n"},
      // Empty texts are padded like any other.
      {"empty texts", "", "", 0, "??", At(23, 0, 0), "", "", "", "",
       "QSO:     0 ?? 2012-02-23 0000" + std::string(44, ' ') + "\r\n"},
      // Code page 1251 bytes count one column each.
      {"cp1251", "QQ1AAA", "\xD0\xC0\xC4", 14025, "CW", At(23, 14, 5), "599",
       "\xCC\xC0", "599", "\xD2\xC2",
       "QSO: 14025 CW 2012-02-23 1405 QQ1AAA        599 \xCC\xC0     "
       "\xD0\xC0\xC4           599 \xD2\xC2\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = {"first\r\n"};
    AddCabrilloQso(&lines, c.own_call, c.call, c.freq_khz, c.mode_code,
                   c.time, c.rst_sent, c.exch_sent, c.rst_rcvd, c.exch_rcvd);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.line);
  }
}

// Every reason the file layer gives reaches the operator in plain words.
TEST(CabrilloWriterTest, FailureMessageNamesTheFileAndTheReason) {
  const struct {
    FileError error;
    const char* message;
  } kReasons[] = {
      {FileError::kInUse,
       "The Cabrillo log CON_.cbr was not written: the file is in use by "
       "another program."},
      {FileError::kReadOnly,
       "The Cabrillo log CON_.cbr was not written: the file or its folder is "
       "read-only."},
      {FileError::kDiskFull,
       "The Cabrillo log CON_.cbr was not written: the disk is full."},
      {FileError::kInvalidName,
       "The Cabrillo log CON_.cbr was not written: the file name is not "
       "valid on this system."},
      {FileError::kNoMemory,
       "The Cabrillo log CON_.cbr was not written: there is not enough "
       "memory."},
      {FileError::kOther,
       "The Cabrillo log CON_.cbr was not written: the file could not be "
       "written."},
  };
  for (const auto& reason : kReasons) {
    SCOPED_TRACE(reason.message);
    CabrilloExportResult result;
    result.path = "CON_.cbr";
    result.error = reason.error;
    EXPECT_EQ(CabrilloFailureMessage(result), reason.message);
  }
}

// The extra header lines are copied as they are; only a missing line end
// after the last one is added.
TEST(CabrilloWriterTest, ExtraHeaderLinesEndInALineEnd) {
  const struct {
    const char* what;
    std::string extra;
    std::string in_log;
  } kCases[] = {
      {"CR LF at the end", "X-A: 1\r\nX-B: 2\r\n", "X-A: 1\r\nX-B: 2\r\n"},
      {"no line end", "X-A: 1\r\nX-B: 2", "X-A: 1\r\nX-B: 2\r\n"},
      {"one line, no line end", "X-A: 1", "X-A: 1\r\n"},
      {"LF at the end", "X-A: 1\n", "X-A: 1\n"},
      {"CR at the end", "X-A: 1\r", "X-A: 1\r"},
      {"blank last line", "X-A: 1\r\n ", "X-A: 1\r\n \r\n"},
      {"empty file", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    platform.files["cabrillo.ini"] = c.extra;
    StationSettings settings;
    settings.file_base = "QQ1AAA";
    EXPECT_TRUE(
        WriteCabrilloLog(&platform, settings, {"QSO: 1\r\n"}, 7).written());
    const std::string& log = platform.files["QQ1AAA.cbr"];
    const std::string kHeaderEnd = "SOAPBOX: \r\n";
    const size_t body = log.find(kHeaderEnd) + kHeaderEnd.size();
    EXPECT_EQ(log.substr(body), c.in_log + "QSO: 1\r\nEND-OF-LOG:\r\n");
    EXPECT_EQ(platform.files["cabrillo.ini"], c.extra);
  }
}

// A CR or LF handed over in a value never breaks a line of the log: in the
// single-line header values and the QSO-line fields it becomes a blank.
// ADDRESS and SOAPBOX are kept as typed; the log gives each further line
// its own tag. The lines are those of the stored form, as they always were:
// a typed "<CR>" breaks the line too, a typed "<LF>" disappears, a lone LF
// joins its lines.
TEST(CabrilloWriterTest, MultiLineValuesTagEveryLine) {
  const struct {
    const char* what;
    const char* address;
    const char* in_log;
  } kCases[] = {
      {"CR LF", "Line one\r\nLine two",
       "ADDRESS: Line one\r\nADDRESS: Line two\r\n"},
      {"typed <CR>", "Street 1<CR>Town",
       "ADDRESS: Street 1\r\nADDRESS: Town\r\n"},
      {"typed <LF>", "Street 1<LF>Town", "ADDRESS: Street 1Town\r\n"},
      {"lone LF", "a\nb", "ADDRESS: ab\r\n"},
      {"lone CR", "a\rb", "ADDRESS: a\r\nADDRESS: b\r\n"},
      {"trailing CR LF", "a\r\n", "ADDRESS: a\r\nADDRESS: \r\n"},
      {"empty", "", "ADDRESS: \r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    StationSettings settings;
    settings.file_base = "QQ1AAA";
    settings.address = c.address;
    settings.soapbox = c.address;
    ASSERT_TRUE(WriteCabrilloLog(&platform, settings, {}, 0).written());
    const std::string& log = platform.files["QQ1AAA.cbr"];
    const std::string soapbox =
        ReplaceAll(c.in_log, "ADDRESS: ", "SOAPBOX: ");
    EXPECT_NE(log.find("NAME: \r\n" + std::string(c.in_log) +
                       "OPERATORS: \r\n" + soapbox + "END-OF-LOG:\r\n"),
              std::string::npos)
        << log;
  }
}

}  // namespace
}  // namespace stats
