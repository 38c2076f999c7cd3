// Tests of the station settings kept in "Plugins\ZORMI.ini".
// What the dialog shows, what OK stores and in which form, what CANCEL
// leaves alone.
#include "cabrillo/station_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/sample_header.h"

namespace stats {
namespace {

using namespace std::string_literals;

constexpr char kIni[] = "Plugins\\ZORMI.ini";

struct ReplaceCase {
  const char* what;
  std::string text;
  const char* find;
  const char* replacement;
  std::string expected;
  size_t count;
};

TEST(ReplaceAllTest, ReplacesLeftToRightWithoutOverlap) {
  const ReplaceCase kCases[] = {
      // Every occurrence.
      {"all", "QQ1/AAA/P", "/", "_", "QQ1_AAA_P", 2},
      // Occurrences do not overlap; the scan goes on behind each one.
      {"no overlap", "aaaaa", "aa", "b", "bba", 2},
      // The inserted text is never scanned again.
      {"not rescanned", "abc", "b", "bb", "abbc", 1},
      {"grows", "<CR><CR>x", "<CR>", "\r\nSOAPBOX: ",
       "\r\nSOAPBOX: \r\nSOAPBOX: x", 2},
      {"removal", "a<LF>b<LF>", "<LF>", "", "ab", 2},
      // Byte by byte, case-sensitive.
      {"case", "Cr<cr><CR>", "<CR>", "\r", "Cr<cr>\r", 1},
      // Equal find and replacement, or an empty find, change nothing.
      {"equal", "xxx", "x", "x", "xxx", 0},
      {"empty find", "abc", "", "z", "abc", 0},
      {"empty text", "", "a", "b", "", 0},
      {"find longer than text", "ab", "abc", "x", "ab", 0},
  };
  for (const ReplaceCase& c : kCases) {
    SCOPED_TRACE(c.what);
    size_t count = 99;
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement, &count), c.expected);
    EXPECT_EQ(count, c.count);
  }
  // NUL bytes are ordinary bytes.
  EXPECT_EQ(ReplaceAll("a\0b\0"s, "\0"s, "_"), "a_b_");
}

DialogResult Cancel(HeaderDialogFields*) { return DialogResult::kCancel; }

TEST(EditCabrilloHeaderTest, FileBaseFollowsTheHostsCallsign) {
  const struct {
    const char* what;
    std::string callsign;
    const char* file_base;
  } kCases[] = {
      {"plain", "QQ1AAA", "QQ1AAA"},
      {"portable", "QQ1AAA/P", "QQ1AAA_P"},
      {"backslash", "QQ1AAA\\M", "QQ1AAA_M"},
      {"blanks only", "   ", "ZORMI"},
      {"empty", "", "ZORMI"},
      {"white space only", " \t\r\n\v\f", "ZORMI"},
      // The blanks at both ends go, even when they are line ends.
      {"trimmed", " \tQQ1AAA \r\n", "QQ1AAA"},
      // A lone slash is not empty once replaced.
      {"slash only", "/", "_"},
      // No other folder, drive or stream can be named.
      {"parent folder", "../QQ1AAA", ".._QQ1AAA"},
      {"drive", "C:\\QQ1AAA", "C__QQ1AAA"},
      {"stream", "QQ1AAA:log", "QQ1AAA_log"},
      {"wildcards and quotes", "*?\"<>|", "______"},
      // Control characters inside the call.
      {"inner tab", "QQ1\tAAA", "QQ1_AAA"},
      {"inner nul", "QQ1\0AAA"s, "QQ1_AAA"},
      {"inner control", "QQ1\x01\x1f", "QQ1__"},
      // Letters of code page 1251 stay.
      {"cp1251", "\xD0\xC0\xC4\xC8\xCE", "\xD0\xC0\xC4\xC8\xCE"},
      // A name Windows keeps for a device, before the first dot, in any
      // case, gets "_" behind it.
      {"device", "CON", "CON_"},
      {"device, lower case", "nul", "nul_"},
      {"device before a dot", "CON.QQ1", "CON_.QQ1"},
      {"device before the first of two dots", "Aux.a.b", "Aux_.a.b"},
      {"device and a bare dot", "PRN.", "PRN_."},
      {"numbered device", "COM1", "COM1_"},
      {"numbered device, lower case", "lpt9", "lpt9_"},
      {"trimmed to a device", " COM9\r\n", "COM9_"},
      // Only whole names are devices.
      {"port 0 is no device", "COM0", "COM0"},
      {"longer name", "CONX", "CONX"},
      {"device after the dot", "QQ1.CON", "QQ1.CON"},
      {"device after a slash", "QQ1/CON", "QQ1_CON"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    FakeHeaderDialog dialog;
    dialog.responder = [](HeaderDialogFields*) { return DialogResult::kOk; };
    StationSettings settings;
    EditCabrilloHeader(&platform, &dialog, &settings, c.callsign);
    EXPECT_EQ(settings.file_base, c.file_base);
    EXPECT_EQ(settings.callsign, c.callsign);
  }
}

TEST(EditCabrilloHeaderTest, FirstEditShowsTheDefaultsAndCancelWritesNothing) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  StationSettings settings;
  EXPECT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA"), 0);

  ASSERT_EQ(dialog.shown.size(), 1u);
  const HeaderDialogFields& shown = dialog.shown[0];
  EXPECT_EQ(shown.callsign, "QQ1AAA");
  EXPECT_EQ(shown.operators, "QQ1AAA");
  EXPECT_EQ(shown.contest, "TARVOK MELINDRASTU");
  EXPECT_EQ(shown.category_operator, "SINGLE-OP");
  EXPECT_EQ(shown.category_band, "ALL");
  EXPECT_EQ(shown.category_power, "HIGH");
  for (const std::string* empty :
       {&shown.claimed, &shown.club, &shown.email, &shown.name, &shown.soapbox,
        &shown.address, &shown.category_overlay, &shown.location}) {
    EXPECT_EQ(*empty, "");
  }
  EXPECT_TRUE(platform.files.empty());
}

// The operator's answer: `typed` in every field, except CLAIMED, which keeps
// what the dialog showed unless `claimed` says otherwise.
FakeHeaderDialog::Responder Answer(HeaderDialogFields typed,
                                   DialogResult result = DialogResult::kOk) {
  return [typed, result](HeaderDialogFields* fields) {
    const std::string claimed = fields->claimed;
    *fields = typed;
    if (typed.claimed.empty()) fields->claimed = claimed;
    return result;
  };
}

TEST(EditCabrilloHeaderTest, OkStoresTheHeaderAndKeepsItAsTyped) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  dialog.responder = Answer(SampleHeader());
  StationSettings settings;
  EXPECT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA"), 1);

  EXPECT_EQ(platform.files[kIni],
            "[Settings]\r\n"
            "Operators=QQ1AAA QQ1BBB\r\n"
            "Name=Ivan Petrov\r\n"
            "Address=Line one<CR><LF>Line two\r\n"
            "Category=SINGLE-OP\r\n"
            "Contest=TARVOK MELINDRASTU\r\n"
            "Email=qq1aaa@example.org\r\n"
            "Club=Tarvok Radio Club\r\n"
            "SoapBox=First line<CR><LF>Second line<CR><LF>Third line\r\n");
  // Escaped only in the file; the log's form is made when it is written.
  EXPECT_EQ(settings.address, "Line one\r\nLine two");
  EXPECT_EQ(settings.soapbox, "First line\r\nSecond line\r\nThird line");
  EXPECT_EQ(settings.operators, "QQ1AAA QQ1BBB");
  EXPECT_EQ(settings.location, "MA");
  EXPECT_EQ(settings.category_overlay, "ROOKIE");
}

// Each of the fourteen fields once: what OK keeps in the process (the
// operator's text, except CLAIMED, which keeps what the dialog showed) and
// whether OK stores it, which also limits its length in the dialog.
TEST(EditCabrilloHeaderTest, OkKeepsEveryFieldAndStoresTheKeptOnes) {
  const struct {
    const char* what;
    std::string HeaderDialogFields::*field;
    std::string StationSettings::*member;
    bool taken_back;
    bool stored;
  } kFields[] = {
      {"CALLSIGN", &HeaderDialogFields::callsign, &StationSettings::callsign,
       true, false},
      {"CLAIMED", &HeaderDialogFields::claimed, &StationSettings::claimed,
       false, false},
      {"CLUB", &HeaderDialogFields::club, &StationSettings::club, true, true},
      {"CATEGORY-OPERATOR", &HeaderDialogFields::category_operator,
       &StationSettings::category_operator, true, true},
      {"CONTEST", &HeaderDialogFields::contest, &StationSettings::contest, true,
       true},
      {"E-MAIL", &HeaderDialogFields::email, &StationSettings::email, true,
       true},
      {"NAME", &HeaderDialogFields::name, &StationSettings::name, true, true},
      {"OPERATORS", &HeaderDialogFields::operators, &StationSettings::operators,
       true, true},
      {"SOAPBOX", &HeaderDialogFields::soapbox, &StationSettings::soapbox, true,
       true},
      {"ADDRESS", &HeaderDialogFields::address, &StationSettings::address, true,
       true},
      {"CATEGORY-BAND", &HeaderDialogFields::category_band,
       &StationSettings::category_band, true, false},
      {"CATEGORY-POWER", &HeaderDialogFields::category_power,
       &StationSettings::category_power, true, false},
      {"CATEGORY-OVERLAY", &HeaderDialogFields::category_overlay,
       &StationSettings::category_overlay, true, false},
      {"LOCATION", &HeaderDialogFields::location, &StationSettings::location,
       true, false},
  };
  FakePlatform platform;
  platform.files[kIni] = "[Settings]\r\nClaimed=77\r\n";
  FakeHeaderDialog dialog;
  // Every field typed with a text of its own.
  HeaderDialogFields typed;
  for (const auto& f : kFields) typed.*f.field = std::string("typed ") + f.what;
  dialog.responder = [&typed](HeaderDialogFields* fields) {
    *fields = typed;
    return DialogResult::kOk;
  };
  StationSettings settings;
  ASSERT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA"), 1);
  for (const auto& f : kFields) {
    SCOPED_TRACE(f.what);
    EXPECT_EQ(settings.*f.member,
              f.taken_back ? std::string("typed ") + f.what : "77");
    EXPECT_EQ(IsStoredOnOk(f.field), f.stored);
  }
  EXPECT_EQ(platform.files[kIni],
            "[Settings]\r\n"
            "Claimed=77\r\n"
            "Operators=typed OPERATORS\r\n"
            "Name=typed NAME\r\n"
            "Address=typed ADDRESS\r\n"
            "Category=typed CATEGORY-OPERATOR\r\n"
            "Contest=typed CONTEST\r\n"
            "Email=typed E-MAIL\r\n"
            "Club=typed CLUB\r\n"
            "SoapBox=typed SOAPBOX\r\n");
}

TEST(EditCabrilloHeaderTest, NextEditShowsWhatWasStoredAndConfirmed) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  HeaderDialogFields typed = SampleHeader();
  // Typed "<CR>" is indistinguishable from a stored line break.
  typed.address = "Street 1<CR>Town";
  typed.category_operator = "MULTI-OP";
  typed.contest = "OTHER CONTEST";
  typed.category_band = "20M";
  typed.category_power = "LOW";
  dialog.responder = Answer(typed);
  StationSettings settings;
  ASSERT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA"), 1);
  EXPECT_EQ(settings.address, "Street 1<CR>Town");
  platform.WriteProfileString(kIni, "Settings", "Claimed", "1234");

  dialog.responder = Cancel;
  ASSERT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA"), 0);
  const HeaderDialogFields& shown = dialog.shown.back();
  EXPECT_EQ(shown.address, "Street 1\rTown");
  EXPECT_EQ(shown.soapbox, "First line\r\nSecond line\r\nThird line");
  EXPECT_EQ(shown.operators, "QQ1AAA QQ1BBB");
  EXPECT_EQ(shown.name, "Ivan Petrov");
  EXPECT_EQ(shown.email, "qq1aaa@example.org");
  EXPECT_EQ(shown.club, "Tarvok Radio Club");
  EXPECT_EQ(shown.claimed, "1234");
  // The stored Category and Contest are never read back; band and power
  // start afresh too.
  EXPECT_EQ(shown.category_operator, "SINGLE-OP");
  EXPECT_EQ(shown.contest, "TARVOK MELINDRASTU");
  EXPECT_EQ(shown.category_band, "ALL");
  EXPECT_EQ(shown.category_power, "HIGH");
  // Overlay and location live in the process only.
  EXPECT_EQ(shown.category_overlay, "ROOKIE");
  EXPECT_EQ(shown.location, "MA");
  StationSettings new_process;
  EditCabrilloHeader(&platform, &dialog, &new_process, "QQ1AAA");
  EXPECT_EQ(dialog.shown.back().category_overlay, "");
  EXPECT_EQ(dialog.shown.back().location, "");
}

TEST(EditCabrilloHeaderTest, CancelLeavesTheFileAndTheSettings) {
  // A file written by hand: comments, odd spacing, LF line ends, a value the
  // dialog would change.
  const std::string kBefore =
      "; station details\n[settings]\n  Name = Old Name \nAddress=A<CR><LF>B\n"
      "SoapBox=\"quoted\"\n\n[Other]\nx=1";
  FakePlatform platform;
  FakeHeaderDialog dialog;
  platform.files[kIni] = kBefore;
  HeaderDialogFields typed = SampleHeader();
  typed.claimed = "999";
  dialog.responder = Answer(typed, DialogResult::kCancel);
  StationSettings settings;

  EXPECT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA/P"), 0);
  EXPECT_EQ(platform.files[kIni], kBefore);
  EXPECT_EQ(platform.files.size(), 1u);
  // The dialog showed the stored values, but nothing changes before OK.
  const HeaderDialogFields& shown = dialog.shown.back();
  EXPECT_EQ(shown.name, "Old Name");
  EXPECT_EQ(shown.address, "A\r\nB");
  EXPECT_EQ(shown.soapbox, "quoted");
  EXPECT_EQ(shown.operators, "QQ1AAA/P");
  for (const std::string* member :
       {&settings.name, &settings.address, &settings.soapbox,
        &settings.operators, &settings.callsign, &settings.claimed,
        &settings.location, &settings.file_base}) {
    EXPECT_EQ(*member, "");
  }
}

TEST(EditCabrilloHeaderTest, ClaimedAndCallsignEditsDoNotReachTheFileName) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  platform.files[kIni] = "[Settings]\r\nClaimed=77\r\n";
  HeaderDialogFields typed = SampleHeader();
  typed.claimed = "1000000";
  typed.callsign = "QQ2BBB";
  dialog.responder = Answer(typed);
  StationSettings settings;
  ASSERT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA/P"), 1);
  EXPECT_EQ(settings.claimed, "77");
  EXPECT_EQ(settings.callsign, "QQ2BBB");
  EXPECT_EQ(settings.file_base, "QQ1AAA_P");
  EXPECT_EQ(platform.ReadProfileString(kIni, "Settings", "Claimed", "", 100),
            "77");
}

TEST(EditCabrilloHeaderTest, LongStoredValuesAreCutToTheReadLimit) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  const std::string kLong(12000, 'n');
  // Escapes count as stored, before they become line breaks.
  const std::string kAddress = std::string(9996, 'a') + "<CR><LF>";
  platform.files[kIni] =
      "[Settings]\r\nName=" + kLong + "\r\nAddress=" + kAddress +
      "\r\nClub=" + std::string(9999, 'c') + "\r\n";
  StationSettings settings;
  EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA");
  const HeaderDialogFields& shown = dialog.shown.back();
  EXPECT_TRUE(shown.name == std::string(9999, 'n'));
  EXPECT_TRUE(shown.address == std::string(9996, 'a') + "<CR");
  EXPECT_TRUE(shown.club == std::string(9999, 'c'));
}

// The header dialog lets through no value longer than this in its stored
// form, where a line break takes 8 characters. The longest such value comes
// back whole; one character more would come back cut.
TEST(EditCabrilloHeaderTest, LongestStoredValueComesBackWhole) {
  std::string soapbox;
  for (int i = 0; i < 500; ++i) {
    soapbox += "line " + std::to_string(100 + i) + "\r\n";
  }
  soapbox.append(kLongestStoredValue - StoredLength(soapbox), 'x');
  ASSERT_EQ(StoredLength(soapbox), 9999u);
  ASSERT_EQ(StoredLength("a\r\nb\rc\n"), 3u + 4 * 4);
  FakePlatform platform;
  FakeHeaderDialog dialog;
  HeaderDialogFields typed = SampleHeader();
  typed.soapbox = soapbox;
  typed.address = soapbox + "y";  // one too many
  dialog.responder = Answer(typed);
  StationSettings settings;
  ASSERT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA"), 1);
  EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA");
  const HeaderDialogFields& shown = dialog.shown.back();
  EXPECT_TRUE(shown.soapbox == soapbox);
  EXPECT_TRUE(shown.address == soapbox) << "the \"y\" past the limit is lost";
}

TEST(EditCabrilloHeaderTest, AFailedStoreKeepsTheConfirmedValues) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  platform.unwritable.insert(kIni);
  dialog.responder = Answer(SampleHeader());
  StationSettings settings;
  EXPECT_EQ(EditCabrilloHeader(&platform, &dialog, &settings, "QQ1AAA"), 1);
  EXPECT_TRUE(platform.files.empty());
  EXPECT_EQ(settings.name, "Ivan Petrov");
  EXPECT_EQ(settings.soapbox, "First line\r\nSecond line\r\nThird line");
}

}  // namespace
}  // namespace stats
