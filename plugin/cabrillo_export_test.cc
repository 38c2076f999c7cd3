// Tests of the Cabrillo log that whole scoring passes write: the export
// step of GetResult0 over the stored QSOs and the confirmed header.
// Expected bytes are the log robot's format: header, "cabrillo.ini", QSO
// lines, END-OF-LOG.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cabrillo/cabrillo_writer.h"
#include "plugin/contest_plugin.h"
#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/host_arguments.h"
#include "testing/sample_header.h"

namespace stats {
namespace {

constexpr char kIni[] = "Plugins\\ZORMI.ini";

DateTime At(int day, int hour, int minute, int second = 0) {
  return FromCalendarTime({2012, 2, day, hour, minute, second});
}

// One logged QSO as the host hands it over.
HostArguments Qso(const char* call, uint32_t freq_hz, const char* mode,
            const char* band, DateTime time, const char* rst_sent = "599",
            const char* rst_rcvd = "599", const char* exch_rcvd = "TW") {
  HostArguments qso;
  qso.my_call = "QQ1AAA";
  qso.call = call;
  qso.time = time;
  qso.freq_hz = freq_hz;
  qso.mode = mode;
  qso.rst_sent = rst_sent;
  qso.rst_rcvd = rst_rcvd;
  qso.exch_sent = "MA";
  qso.exch_rcvd = exch_rcvd;
  qso.band = band;
  return qso;
}

// The five QSOs of the sample pass: 20 m scores 2 + 3, 80 m 2 + 3, and the
// QSO without a call on 40 m scores nothing but is logged all the same.
void AddSampleLog(ContestPlugin* plugin) {
  plugin->AddData(Qso("QQ9ZZZ", 14025000, "CW", "20", At(23, 14, 5)));
  plugin->AddData(Qso("QQ8YYY", 14200999, "SSB", "20", At(23, 14, 31), "59",
                      "57"));
  plugin->AddData(Qso("QQ7XXX", 3580500, "BPSK63", "80", At(23, 15, 2, 59),
                      "599", "599", "MW"));
  plugin->AddData(Qso("QQ6WWW", 3585000, "BPSK62", "80", At(23, 15, 10),
                      "599", "599", "MW"));
  plugin->AddData(Qso("", 7010000, "CW", "40", At(23, 16, 0)));
}

constexpr char kSampleQsoLines[] =
    "QSO: 14025 CW 2012-02-23 1405 QQ1AAA        599 MA     QQ9ZZZ        "
    "599 TW\r\n"
    "QSO: 14200 PH 2012-02-23 1431 QQ1AAA        59  MA     QQ8YYY        "
    "57  TW\r\n"
    "QSO:  3580 PM 2012-02-23 1502 QQ1AAA        599 MA     QQ7XXX        "
    "599 MW\r\n"
    "QSO:  3585 PM 2012-02-23 1510 QQ1AAA        599 MA     QQ6WWW        "
    "599 MW\r\n"
    "QSO:  7010 CW 2012-02-23 1600 QQ1AAA        599 MA                   "
    "599 TW\r\n";

// The sample header with a CLAIMED value that the dialog must not copy back.
HeaderDialogFields Header() {
  HeaderDialogFields fields = SampleHeader();
  fields.claimed = "ignored";
  return fields;
}

// A log's Cabrillo header as the log robot reads it, value by value after
// the tags. ADDRESS and SOAPBOX hold one value per line of the log.
struct LogHeader {
  std::string callsign;
  std::string category_operator;
  std::string category_band;
  std::string category_power;
  std::string category_overlay;
  std::string location;
  int32_t claimed_score = 0;
  std::string club;
  std::string email;
  std::string name;
  std::vector<std::string> address{""};
  std::string operators;
  std::vector<std::string> soapbox{""};
};

// The header's bytes: every tag in the robot's order, with the fixed lines.
std::string Bytes(const LogHeader& header) {
  std::string bytes = "START-OF-LOG: 3.0\r\nTARVOK MELINDRASTU\r\n";
  const auto line = [&bytes](const char* tag, const std::string& value) {
    bytes += std::string(tag) + ": " + value + "\r\n";
  };
  line("CALLSIGN", header.callsign);
  line("CATEGORY-OPERATOR", header.category_operator);
  line("CATEGORY-BAND", header.category_band);
  line("CATEGORY-POWER", header.category_power);
  line("CATEGORY-OVERLAY", header.category_overlay);
  line("LOCATION", header.location);
  line("CLAIMED-SCORE", std::to_string(header.claimed_score));
  line("CLUB", header.club);
  bytes += "CREATED-BY: MixW \r\n";
  line("EMAIL", header.email);
  line("NAME", header.name);
  for (const std::string& value : header.address) line("ADDRESS", value);
  line("OPERATORS", header.operators);
  for (const std::string& value : header.soapbox) line("SOAPBOX", value);
  return bytes;
}

// Header() as the log shows it, with the score it claims.
LogHeader SampleLogHeader(int32_t claimed_score) {
  LogHeader header;
  header.callsign = "QQ1AAA";
  header.category_operator = "SINGLE-OP";
  header.category_band = "ALL";
  header.category_power = "HIGH";
  header.category_overlay = "ROOKIE";
  header.location = "MA";
  header.claimed_score = claimed_score;
  header.club = "Tarvok Radio Club";
  header.email = "qq1aaa@example.org";
  header.name = "Ivan Petrov";
  header.address = {"Line one", "Line two"};
  header.operators = "QQ1AAA QQ1BBB";
  header.soapbox = {"First line", "Second line", "Third line"};
  return header;
}

FakeHeaderDialog::Responder Confirm(HeaderDialogFields fields = Header()) {
  return [fields](HeaderDialogFields* shown) {
    *shown = fields;
    return DialogResult::kOk;
  };
}

std::set<std::string> FileNames(const FakePlatform& platform) {
  std::set<std::string> names;
  for (const auto& file : platform.files) names.insert(file.first);
  return names;
}

TEST(CabrilloExportTest, WritesTheWholeLogOfAConfirmedPass) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  dialog.responder = Confirm();
  // The operator's extra lines, the last one without its line end, as
  // Notepad saves them: the log gets the missing CR LF.
  platform.files["cabrillo.ini"] = "X-NOTE: first\r\nX-NOTE: second";
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 1);
  AddSampleLog(&plugin);
  int32_t handed_back = 0;
  const std::string summary = plugin.GetResult(&handed_back);

  EXPECT_EQ(handed_back, -1);
  EXPECT_NE(summary.find("\r\nScore: 10\r\n"), std::string::npos) << summary;
  EXPECT_EQ(platform.files["QQ1AAA.cbr"],
            Bytes(SampleLogHeader(10)) + "X-NOTE: first\r\nX-NOTE: second\r\n" +
                kSampleQsoLines + "END-OF-LOG:\r\n");
  EXPECT_EQ(platform.files[kIni],
            "[Settings]\r\n"
            "Operators=QQ1AAA QQ1BBB\r\n"
            "Name=Ivan Petrov\r\n"
            "Address=Line one<CR><LF>Line two\r\n"
            "Category=SINGLE-OP\r\n"
            "Contest=TARVOK MELINDRASTU\r\n"
            "Email=qq1aaa@example.org\r\n"
            "Club=Tarvok Radio Club\r\n"
            "SoapBox=First line<CR><LF>Second line<CR><LF>Third line\r\n"
            "Claimed=10\r\n");
  EXPECT_EQ(platform.files["cabrillo.ini"], "X-NOTE: first\r\nX-NOTE: second");
  EXPECT_EQ(FileNames(platform),
            (std::set<std::string>{"QQ1AAA.cbr", "Plugins\\ZORMI.ini",
                                   "cabrillo.ini", "err.txt"}));
}

TEST(CabrilloExportTest, FileNameComesFromTheHostsCallsign) {
  const struct {
    const char* what;
    const char* my_call;
    const char* file_name;
  } kCases[] = {
      {"portable", "QQ1AAA/P", "QQ1AAA_P.cbr"},
      {"empty", "", "ZORMI.cbr"},
      {"blanks", "  ", "ZORMI.cbr"},
      {"drive and stream", "C:\\QQ1AAA:x", "C__QQ1AAA_x.cbr"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    FakeHeaderDialog dialog;
    HeaderDialogFields typed = Header();
    typed.callsign = "QQ2BBB";  // the header follows the dialog, the name not
    dialog.responder = Confirm(typed);
    ContestPlugin plugin(&platform, &dialog);
    plugin.ResetStats(c.my_call, 1);
    int32_t handed_back = 0;
    plugin.GetResult(&handed_back);
    EXPECT_EQ(handed_back, -1);
    // An empty log: the header and END-OF-LOG right after it.
    LogHeader expected = SampleLogHeader(0);
    expected.callsign = "QQ2BBB";
    EXPECT_EQ(platform.files[c.file_name], Bytes(expected) + "END-OF-LOG:\r\n");
    EXPECT_EQ(FileNames(platform),
              (std::set<std::string>{c.file_name, "Plugins\\ZORMI.ini",
                                     "err.txt"}));
  }
}

TEST(CabrilloExportTest, EmptyHeaderValuesKeepTheirTags) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  dialog.responder = Confirm(HeaderDialogFields());
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 1);
  int32_t handed_back = 0;
  plugin.GetResult(&handed_back);
  // Every value empty: one line for each tag, ADDRESS and SOAPBOX too.
  EXPECT_EQ(platform.files["QQ1AAA.cbr"],
            Bytes(LogHeader()) + "END-OF-LOG:\r\n");
}

TEST(CabrilloExportTest, EveryGetResultWritesEachQsoOnce) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  dialog.responder = Confirm();
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 1);
  AddSampleLog(&plugin);
  int32_t handed_back = 0;
  plugin.GetResult(&handed_back);
  const std::string first = platform.files["QQ1AAA.cbr"];
  plugin.GetResult(&handed_back);
  EXPECT_EQ(handed_back, -1);
  EXPECT_EQ(platform.files["QQ1AAA.cbr"], first);
  const size_t qsos_at = first.find(kSampleQsoLines);
  ASSERT_NE(qsos_at, std::string::npos);
  EXPECT_EQ(first.substr(qsos_at), std::string(kSampleQsoLines) +
                                       "END-OF-LOG:\r\n");

  // A QSO added after GetResult0 belongs to the same pass.
  plugin.AddData(Qso("QQ5VVV", 7020000, "CW", "40", At(23, 16, 30)));
  plugin.GetResult(&handed_back);
  EXPECT_EQ(platform.files["QQ1AAA.cbr"].substr(qsos_at),
            std::string(kSampleQsoLines) +
                "QSO:  7020 CW 2012-02-23 1630 QQ1AAA        599 MA     "
                "QQ5VVV        599 TW\r\n"
                "END-OF-LOG:\r\n");
  EXPECT_NE(platform.files["QQ1AAA.cbr"].find("CLAIMED-SCORE: 14\r\n"),
            std::string::npos);
}

TEST(CabrilloExportTest, AFailedWriteKeepsThePreviousLogAndLeavesNoPart) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  dialog.responder = Confirm();
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 1);
  AddSampleLog(&plugin);
  int32_t handed_back = 0;
  plugin.GetResult(&handed_back);
  const std::string previous = platform.files["QQ1AAA.cbr"];
  const std::set<std::string> names = FileNames(platform);

  // The next pass's log is as long; the disk fills somewhere inside it.
  HeaderDialogFields changed = Header();
  changed.name = "Petr Ivanov";
  dialog.responder = Confirm(changed);
  for (size_t spare : {size_t{0}, size_t{1}, size_t{400}, size_t{600},
                       previous.size() - 1}) {
    SCOPED_TRACE(spare);
    plugin.ResetStats("QQ1AAA", 1);
    AddSampleLog(&plugin);
    // The "Claimed" update rewrites the settings file first.
    platform.disk_space =
        static_cast<long long>(platform.files[kIni].size() + spare);
    handed_back = 0;
    platform.messages.clear();
    plugin.GetResult(&handed_back);
    platform.disk_space = -1;
    // Not written: the score comes back, and the operator is told why.
    EXPECT_EQ(handed_back, 10);
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"The Cabrillo log QQ1AAA.cbr was not "
                                       "written: the disk is full."});
    EXPECT_EQ(platform.files["QQ1AAA.cbr"], previous);
    EXPECT_EQ(FileNames(platform), names);
  }

  // A name the file system refuses: nothing is written, nothing is left.
  platform.files.erase("QQ1AAA.cbr");
  platform.unwritable.insert("QQ1AAA.cbr");
  platform.unwritable_reason = FileError::kInvalidName;
  platform.messages.clear();
  plugin.ResetStats("QQ1AAA", 1);
  plugin.GetResult(&handed_back);
  EXPECT_EQ(handed_back, 0);
  EXPECT_EQ(platform.messages,
            std::vector<std::string>{"The Cabrillo log QQ1AAA.cbr was not "
                                     "written: the file name is not valid on "
                                     "this system."});
  EXPECT_EQ(FileNames(platform),
            (std::set<std::string>{"Plugins\\ZORMI.ini", "err.txt"}));
}

TEST(CabrilloExportTest, LineBreaksInValuesBecomeBlanks) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  HeaderDialogFields header;
  header.callsign = "QQ1AAA\r\n";
  header.operators = "QQ1AAA\r\n";
  header.name = "Ivan\nPetrov";
  header.email = "a\r@b";
  header.club = "\r\nClub";
  header.category_operator = "SINGLE-OP\n";
  header.category_band = "A\rLL";
  header.category_power = "HIGH\r";
  header.category_overlay = "\n";
  header.location = "M\nA";
  header.address = "Line one\r\nLine two";
  header.soapbox = "Only\r\n";
  header.contest = "TARVOK\r\nMELINDRASTU";
  dialog.responder = Confirm(header);
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA\r\n", 1);
  HostArguments qso;
  qso.my_call = "QQ1AAA\r\n";
  qso.call = "QQ9\rZZZ";
  qso.time = At(23, 14, 5);
  qso.freq_hz = 14025000;
  qso.mode = "CW";
  qso.rst_sent = "5\n9";
  qso.rst_rcvd = "599\r\n";
  qso.exch_sent = "MA\r";
  qso.exch_rcvd = "T\nW";
  qso.band = "20";
  ASSERT_EQ(plugin.AddData(qso), kAccepted);
  int32_t handed_back = 0;
  plugin.GetResult(&handed_back);
  EXPECT_EQ(handed_back, -1);
  // Each CR and each LF became a blank, except in ADDRESS and SOAPBOX.
  LogHeader expected;
  expected.callsign = "QQ1AAA  ";
  expected.category_operator = "SINGLE-OP ";
  expected.category_band = "A LL";
  expected.category_power = "HIGH ";
  expected.category_overlay = " ";
  expected.location = "M A";
  expected.claimed_score = 4;
  expected.club = "  Club";
  expected.email = "a @b";
  expected.name = "Ivan Petrov";
  expected.address = {"Line one", "Line two"};
  expected.operators = "QQ1AAA  ";
  expected.soapbox = {"Only", ""};
  EXPECT_EQ(
      platform.files["QQ1AAA.cbr"],
      Bytes(expected) +
          "QSO: 14025 CW 2012-02-23 1405 QQ1AAA        5 9 MA     QQ9 ZZZ  "
          "     599   T W\r\n"
          "END-OF-LOG:\r\n");
  // The settings file keeps one line per key: every CR and LF is escaped.
  EXPECT_EQ(platform.files[kIni],
            "[Settings]\r\n"
            "Operators=QQ1AAA<CR><LF>\r\n"
            "Name=Ivan<LF>Petrov\r\n"
            "Address=Line one<CR><LF>Line two\r\n"
            "Category=SINGLE-OP<LF>\r\n"
            "Contest=TARVOK<CR><LF>MELINDRASTU\r\n"
            "Email=a<CR>@b\r\n"
            "Club=<CR><LF>Club\r\n"
            "SoapBox=Only<CR><LF>\r\n"
            "Claimed=4\r\n");
  // Read back, the values are what was stored.
  dialog.responder = nullptr;
  plugin.ResetStats("QQ1AAA", 1);
  const HeaderDialogFields& shown = dialog.shown.back();
  EXPECT_EQ(shown.operators, "QQ1AAA\r\n");
  EXPECT_EQ(shown.name, "Ivan\nPetrov");
  EXPECT_EQ(shown.email, "a\r@b");
  EXPECT_EQ(shown.club, "\r\nClub");
}

TEST(CabrilloExportTest, AnOlderLogIsReplacedWhole) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  platform.files["QQ1AAA.cbr"] = std::string(100000, '#');
  dialog.responder = Confirm();
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats("QQ1AAA", 1);
  int32_t handed_back = 0;
  plugin.GetResult(&handed_back);
  const std::string& log = platform.files["QQ1AAA.cbr"];
  EXPECT_EQ(log.substr(0, 19), "START-OF-LOG: 3.0\r\n");
  EXPECT_EQ(log.find('#'), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 13), "END-OF-LOG:\r\n");
}

TEST(CabrilloExportTest, NoLogWithoutARequestAndAConfirmedHeader) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  ContestPlugin plugin(&platform, &dialog);
  int32_t handed_back = 0;

  // Requested, but the header dialog was cancelled.
  plugin.ResetStats("QQ1AAA", 1);
  AddSampleLog(&plugin);
  plugin.GetResult(&handed_back);
  EXPECT_EQ(handed_back, 10);
  EXPECT_EQ(platform.files.count("QQ1AAA.cbr"), 0u);

  // Confirmed in one pass, not requested in the next.
  dialog.responder = Confirm();
  plugin.ResetStats("QQ1AAA", 1);
  plugin.GetResult(&handed_back);
  platform.files.erase("QQ1AAA.cbr");
  plugin.ResetStats("QQ1AAA", 0);
  AddSampleLog(&plugin);
  plugin.GetResult(&handed_back);
  EXPECT_EQ(handed_back, 10);
  EXPECT_EQ(platform.files.count("QQ1AAA.cbr"), 0u);
  EXPECT_EQ(dialog.shown.size(), 2u);
}

}  // namespace
}  // namespace stats
