// Tests of the ADIF reader: well-formed logs and every kind of damaged one.
#include "adif/adif_reader.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace stats::adif {
namespace {

using namespace std::string_literals;

// "NAME=data" for each field, to compare whole records in one line.
std::vector<std::string> Flatten(const std::vector<AdifField>& fields) {
  std::vector<std::string> flat;
  for (const AdifField& field : fields) {
    flat.push_back(field.name + "=" + field.data);
  }
  return flat;
}

struct GoodCase {
  const char* what;
  std::string text;
  bool has_header;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> records;
};

TEST(AdifReaderTest, ReadsWellFormedLogs) {
  const GoodCase kCases[] = {
      // Free text, header fields and <EOH>, then two records.
      {"header then records",
       "Made-up log\n<ADIF_VER:5>3.1.0 <PROGRAMID:4>TEST\n<EOH>\n"
       "<CALL:6>QQ9ZZZ <BAND:3>80m <EOR>\n<CALL:6>QQ2ABC<EOR>\n",
       true,
       {"ADIF_VER=3.1.0", "PROGRAMID=TEST"},
       {{"CALL=QQ9ZZZ", "BAND=80m"}, {"CALL=QQ2ABC"}}},
      // A file that starts with a tag has no header unless an <EOH> comes.
      {"no header", "<CALL:4>QQ1A<EOR>", false, {}, {{"CALL=QQ1A"}}},
      // Files from some loggers start with header fields, not free text.
      {"header fields first",
       "<ADIF_VER:5>3.1.0<EOH><CALL:4>QQ1A<EOR>",
       true,
       {"ADIF_VER=3.1.0"},
       {{"CALL=QQ1A"}}},
      // Names, <EOH> and <EOR> ignore case; names come back upper-cased.
      {"any case",
       "x<Adif_Ver:1>3<eoh><call:2>Q1<Eor>",
       true,
       {"ADIF_VER=3"},
       {{"CALL=Q1"}}},
      // The type indicator is kept apart from the data.
      {"type indicator",
       "<QSO_DATE:8:D>20120303<EOR>",
       false,
       {},
       {{"QSO_DATE=20120303"}}},
      // Data is taken by length: brackets, line ends, NUL and cp1251 bytes.
      {"data by length",
       "<NAME:9>\xC8\xE2\xE0\xED<a>\r\n<COMMENT:3>a\0b<EOR>"s,
       false,
       {},
       {{"NAME=\xC8\xE2\xE0\xED<a>\r\n", "COMMENT=a\0b"s}}},
      // A zero length gives an empty field, which is still present.
      {"zero length",
       "<SRX_STRING:0><CALL:1>Q<EOR>",
       false,
       {},
       {{"SRX_STRING=", "CALL=Q"}}},
      // Text between fields and after the last <EOR> is ignored.
      {"text between fields",
       "<CALL:2>Q1 junk <BAND:3>40m\n<EOR> trailing\n",
       false,
       {},
       {{"CALL=Q1", "BAND=40m"}}},
      // A comment in front but no <EOH>: every field is a record's.
      {"comment without EOH",
       "exported\n<CALL:2>Q1<EOR>",
       false,
       {},
       {{"CALL=Q1"}}},
      // A byte-order mark in front of a tag is not a header.
      {"byte-order mark",
       "\xEF\xBB\xBF<CALL:2>Q1<EOR>",
       false,
       {},
       {{"CALL=Q1"}}},
      // A file with no records at all is a valid, empty log.
      {"empty file", "", false, {}, {}},
      {"header only", "log\n<EOH>\n", true, {}, {}},
      // An empty record (two markers in a row) is kept as a record.
      {"empty record", "<EOR><EOR>", false, {}, {{}, {}}},
  };
  for (const GoodCase& c : kCases) {
    SCOPED_TRACE(c.what);
    AdifLog log;
    AdifError error;
    ASSERT_TRUE(ParseAdif(c.text, &log, &error)) << error.Message();
    EXPECT_TRUE(error.ok());
    EXPECT_EQ(log.has_header, c.has_header);
    EXPECT_EQ(Flatten(log.header), c.header);
    ASSERT_EQ(log.records.size(), c.records.size());
    for (size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_EQ(Flatten(log.records[i].fields), c.records[i]) << "record " << i;
    }
  }
}

TEST(AdifReaderTest, FindIgnoresCaseAndTakesTheFirstOfTwins) {
  AdifLog log;
  AdifError error;
  ASSERT_TRUE(ParseAdif("<CALL:2>Q1<Call:2>Q2<mode:2>CW<EOR>", &log, &error));
  const AdifRecord& record = log.records.at(0);
  ASSERT_NE(record.Find("call"), nullptr);
  EXPECT_EQ(*record.Find("call"), "Q1");
  EXPECT_EQ(*record.Find("Mode"), "CW");
  EXPECT_EQ(record.Find("BAND"), nullptr);
  // The type indicator is kept as written.
  ASSERT_TRUE(ParseAdif("<FREQ:6:n>14.025<EOR>", &log, &error));
  EXPECT_EQ(log.records.at(0).fields.at(0).type, "n");
}

TEST(AdifReaderTest, RecordsRememberWhereTheyStart) {
  AdifLog log;
  AdifError error;
  ASSERT_TRUE(
      ParseAdif("hdr<EOH>\n<CALL:2>Q1<EOR>\n  <CALL:2>Q2<EOR>", &log, &error));
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].offset, 9u);
  EXPECT_EQ(log.records[1].offset, 27u);
}

// A tag without a length carries no data: it is skipped and listed, and the
// text behind it is read as usual.
TEST(AdifReaderTest, SkipsTagsWithoutALength) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> notes;
  } kCases[] = {
      // The end of an ARRL LoTW report.
      {"LoTW end marker",
       "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<EOH>\n"
       "<CALL:6>QQ9ZZZ\n<EOR>\n\n<APP_LoTW_EOF>\n",
       {{"CALL=QQ9ZZZ"}},
       {"line 7, byte 86: skipped <APP_LoTW_EOF>, a tag without a length"}},
      // Inside a record and before its first field; the record starts at
      // its first field all the same.
      {"inside a record", "<CALL:2>Q1<X_MARK><BAND:2>80<EOR>",
       {{"CALL=Q1", "BAND=80"}},
       {"line 1, byte 10: skipped <X_MARK>, a tag without a length"}},
      {"in the header and between records",
       "h<APP_A><EOH><CALL:2>Q1<EOR><app_b>\n<CALL:2>Q2<EOR>",
       {{"CALL=Q1"}, {"CALL=Q2"}},
       {"line 1, byte 1: skipped <APP_A>, a tag without a length",
        "line 1, byte 28: skipped <app_b>, a tag without a length"}},
      // A control byte in the name is not echoed.
      {"control byte", "<CALL:2>Q1<EOR><X\x07Y>",
       {{"CALL=Q1"}},
       {"line 1, byte 15: skipped <X?Y>, a tag without a length"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    AdifLog log;
    AdifError error;
    ASSERT_TRUE(ParseAdif(c.text, &log, &error)) << error.Message();
    std::vector<std::vector<std::string>> records;
    for (const AdifRecord& record : log.records) {
      records.push_back(Flatten(record.fields));
    }
    EXPECT_EQ(records, c.records);
    std::vector<std::string> notes;
    for (const AdifSkippedTag& tag : log.skipped) notes.push_back(tag.Note());
    EXPECT_EQ(notes, c.notes);
  }
  AdifLog log;
  AdifError error;
  ASSERT_TRUE(ParseAdif("<A><CALL:2>Q1<EOR>", &log, &error));
  EXPECT_EQ(log.records[0].offset, 3u);
}

struct BadCase {
  const char* what;
  std::string text;
  AdifErrorKind kind;
  size_t offset;
  size_t line;
  size_t record;
  const char* field;
  size_t records_read;  // complete records before the fault
};

TEST(AdifReaderTest, RefusesDamagedLogsWithThePlaceOfTheFault) {
  const std::string kGood = "<CALL:2>Q1<EOR>\n";  // 16 bytes, one line
  const BadCase kCases[] = {
      // A letter in the length.
      {"non-numeric length", kGood + "<CALL:x3>abc<EOR>",
       AdifErrorKind::kBadLength, 16, 2, 2, "CALL", 1},
      // A sign is not part of an ADIF length.
      {"negative length", kGood + "<CALL:-1>a<EOR>", AdifErrorKind::kBadLength,
       16, 2, 2, "CALL", 1},
      // A colon with nothing after it.
      {"empty length", "<CALL:>a<EOR>", AdifErrorKind::kBadLength, 0, 1, 1,
       "CALL", 0},
      // Blanks inside the length are refused, not skipped.
      {"blank in length", "<CALL: 2>Q1<EOR>", AdifErrorKind::kBadLength, 0, 1,
       1, "CALL", 0},
      // A length far beyond any field, and one that would overflow.
      {"absurd length", "<CALL:99999999>Q<EOR>", AdifErrorKind::kLengthTooLarge,
       0, 1, 1, "CALL", 0},
      {"overflowing length", "<CALL:999999999999999999999999>Q<EOR>",
       AdifErrorKind::kLengthTooLarge, 0, 1, 1, "CALL", 0},
      // The file ends inside a field's data.
      {"truncated data", kGood + "<CALL:10>QQ1", AdifErrorKind::kTruncatedData,
       16, 2, 2, "CALL", 1},
      // A length that swallows the <EOR> leaves the record open.
      {"length too long", kGood + "<CALL:7>Q1<EOR>", AdifErrorKind::kMissingEor,
       31, 2, 2, "", 1},
      // The last record has no <EOR>.
      {"missing EOR", kGood + "<CALL:2>Q2\n", AdifErrorKind::kMissingEor, 27, 3,
       2, "", 1},
      // The file ends inside a tag.
      {"unterminated tag", kGood + "<CALL:2", AdifErrorKind::kUnterminatedTag,
       16, 2, 2, "", 1},
      // A '<' inside a tag.
      {"bracket in tag", "<CA<LL:2>Q1<EOR>", AdifErrorKind::kUnterminatedTag, 0,
       1, 1, "", 0},
      // No name in front of the length.
      {"empty name", "<:2>Q1<EOR>", AdifErrorKind::kBadName, 0, 1, 1, "", 0},
      {"blank before name", "< CALL:2>Q1<EOR>", AdifErrorKind::kBadName, 0, 1,
       1, " CALL", 0},
      {"marker with length", "<EOR:0>", AdifErrorKind::kMarkerWithLength, 0, 1,
       1, "EOR", 0},
      // A header after the first record, and a second header.
      {"EOH after record", kGood + "<EOH>", AdifErrorKind::kMisplacedHeader, 16,
       2, 2, "EOH", 1},
      {"second EOH", "a<EOH><EOH>", AdifErrorKind::kMisplacedHeader, 6, 1, 1,
       "EOH", 0},
      // A fault before <EOH> in a file with free text first is the header's.
      {"fault in header", "comment\n<PROGRAMID:x>", AdifErrorKind::kBadLength,
       8, 2, 0, "PROGRAMID", 0},
  };
  for (const BadCase& c : kCases) {
    SCOPED_TRACE(c.what);
    AdifLog log;
    AdifError error;
    EXPECT_FALSE(ParseAdif(c.text, &log, &error));
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.record, c.record);
    EXPECT_EQ(error.field, c.field);
    EXPECT_EQ(log.records.size(), c.records_read);
  }
}

TEST(AdifReaderTest, ErrorMessageNamesLineByteRecordAndField) {
  AdifLog log;
  AdifError error;
  ASSERT_FALSE(ParseAdif("<CALL:2>Q1<EOR>\n<CALL:2>Q2<EOR>\n<FREQ:x>1<EOR>",
                         &log, &error));
  EXPECT_EQ(error.Message(),
            "line 3, byte 32, record 3, field FREQ: length is not a number");
  ASSERT_FALSE(ParseAdif("free text\n<EOH><CALL:2>Q1", &log, &error));
  EXPECT_EQ(error.Message(),
            "line 2, byte 25, record 1: last record not closed by <EOR>");
  ASSERT_FALSE(ParseAdif("x\n<PROGRAMID:1", &log, &error));
  EXPECT_EQ(error.Message(), "line 2, byte 2, header: tag not closed by '>'");
}

TEST(AdifReaderTest, ControlBytesInAFaultyNameAreNotEchoed) {
  AdifLog log;
  AdifError error;
  ASSERT_FALSE(ParseAdif("<CA\x1b[2JLL:x>x<EOR>", &log, &error));
  EXPECT_EQ(error.Message(),
            "line 1, byte 0, record 1, field CA?[2JLL: length is not a number");
}

// Every prefix of a valid log is either valid or refused: cutting a file
// anywhere must never read past its end (checked under the sanitizers).
TEST(AdifReaderTest, EveryCutOfALogIsHandled) {
  const std::string text =
      "note\n<ADIF_VER:5>3.1.0<EOH>\n<CALL:6>QQ9ZZZ<QSO_DATE:8:D>20120303"
      "<NAME:4>\xC8\xE2\xE0\xED<EOR>\n";
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    AdifLog log;
    AdifError error;
    bool ok = ParseAdif(std::string_view(text.data(), cut), &log, &error);
    EXPECT_EQ(ok, error.ok());
    if (!ok) {
      EXPECT_LE(error.offset, cut);
    }
  }
}

}  // namespace
}  // namespace stats::adif
