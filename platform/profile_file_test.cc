// Tests that profile-file reads and writes agree with the Windows profile API.
// A settings file must read the same whichever build wrote it; the expected
// results are what GetPrivateProfileStringA and WritePrivateProfileStringA
// give for the same file texts.
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <string>

namespace stats {
namespace {

using namespace std::string_literals;

struct GetCase {
  const char* what;
  std::string file;
  const char* section;
  const char* key;
  const char* default_value;
  size_t buffer_size;
  std::string expected;
};

TEST(ProfileGetStringTest, ReadsLikeTheWindowsProfileApi) {
  const GetCase kCases[] = {
      // Names match without regard to case.
      {"case", "[settings]\r\nNAME=Ivan\r\n", "Settings", "name", "", 100,
       "Ivan"},
      // Blanks around the header, names and value are trimmed.
      {"blanks", "  [ Settings ]  \r\n  Name  =  spaced value  \r\n",
       "Settings", "Name", "", 100, "spaced value"},
      // Tab, VT, FF and ^Z are blanks too; NBSP (A0) is not.
      {"other blanks", "[Settings]\r\n\tName\x0b=\x0c\x1a v\xA0\t\x1a\r\n",
       "Settings", "Name", "", 100, "v\xA0"},
      // The requested names are trimmed as well.
      {"blank request", "[Settings]\r\nA=1\r\n", " Settings ", " A ", "d",
       100, "1"},
      // No file text at all.
      {"no file", "", "Settings", "Name", "dflt", 100, "dflt"},
      {"no section", "[Other]\r\nName=x\r\n", "Settings", "Name", "dflt", 100,
       "dflt"},
      {"no key", "[Settings]\r\nNam=x\r\nNames=y\r\n", "Settings", "Name",
       "dflt", 100, "dflt"},
      // A key line without "=" has no value and yields the default...
      {"no equals", "[Settings]\r\nName\r\n", "Settings", "Name", "d", 100,
       "d"},
      // ...even when a later line has one: the first key wins.
      {"no equals first", "[Settings]\r\nK\r\nK=2\r\n", "Settings", "K", "d",
       100, "d"},
      {"first key wins", "[Settings]\r\nA=first\r\nA=second\r\n", "Settings",
       "A", "", 100, "first"},
      // An empty value is a value.
      {"empty value", "[Settings]\r\nK=\r\nK=2\r\n", "Settings", "K", "d", 100,
       ""},
      // Only the first section of a name is searched.
      {"second section",
       "[Settings]\r\nA=1\r\n[Other]\r\n[settings]\r\nQ=2\r\n", "Settings",
       "Q", "d", 100, "d"},
      // A key of the right name in another section does not count.
      {"other section", "[Other]\r\nA=1\r\n[Settings]\r\nB=2\r\n", "Settings",
       "A", "d", 100, "d"},
      // ";" starts no comment: it is part of the value, or of a key's name.
      {"semicolon value", "[Settings]\r\nA=line;comment\r\n", "Settings", "A",
       "", 100, "line;comment"},
      {"semicolon key", "[Settings]\r\n;B=2\r\n", "Settings", ";B", "", 100,
       "2"},
      {"semicolon key other", "[Settings]\r\n;B=2\r\n", "Settings", "B", "n",
       100, "n"},
      // The first "=" ends the name.
      {"equals in value", "[Settings]\r\nA=b=c\r\n", "Settings", "A", "", 100,
       "b=c"},
      // CR alone and LF alone end lines as well.
      {"cr lines", "[Settings]\rA=cr only\rB=2\r", "Settings", "B", "d", 100,
       "2"},
      {"lf lines", "[Settings]\nA=lf only\nB=3\n", "Settings", "A", "d", 100,
       "lf only"},
      // The last line needs no line end.
      {"no final line end", "[Settings]\r\nA=last", "Settings", "A", "", 100,
       "last"},
      // A NUL byte ends a value or a name, not the file.
      {"nul value", "[Settings]\r\nA=a\0b  \r\nB=2\r\n"s, "Settings", "A",
       "d", 100, "a"},
      {"nul after", "[Settings]\r\nA=a\0b\r\nB=2\r\n"s, "Settings", "B", "d",
       100, "2"},
      {"nul name", "[Set\0x]\r\nK\0y=1\r\n"s, "Set", "K", "d", 100, "1"},
      // A UTF-8 byte-order mark does not hide the first header.
      {"bom", "\xEF\xBB\xBF[Settings]\r\nA=1\r\n", "Settings", "A", "d", 100,
       "1"},
      // A header without "]" starts no section.
      {"open header", "[Settings\r\nA=1\r\n", "Settings", "A", "d", 100, "d"},
      // A header runs to its last "]"; text after it is ignored.
      {"header to last bracket", "[a]b]\r\nK=1\r\n", "a]b", "K", "d", 100,
       "1"},
      {"text after header", "[Settings]junk\r\nA=1\r\n", "Settings", "A", "d",
       100, "1"},
      // Lines before the first header form the nameless section.
      {"nameless", "K0=0\r\n[Settings]\r\nK=1\r\n", "", "K0", "d", 100, "0"},
      // Bytes of code page 1251 come back untouched.
      {"cp1251", "[Settings]\r\nName=\xC8\xE2\xE0\xED\r\n", "Settings", "Name",
       "", 100, "\xC8\xE2\xE0\xED"},
      // One pair of surrounding quotes is dropped.
      {"double quotes", "[S]\r\nq=\"quoted\"\r\n", "S", "q", "", 100,
       "quoted"},
      {"single quotes", "[S]\r\nq='single'\r\n", "S", "q", "", 100, "single"},
      {"unbalanced quote", "[S]\r\nq=\"unbalanced\r\n", "S", "q", "", 100,
       "\"unbalanced"},
      {"lone quote", "[S]\r\nq=\"\r\n", "S", "q", "", 100, "\""},
      {"empty quotes", "[S]\r\nq=\"\"\r\n", "S", "q", "", 100, ""},
      {"mixed quotes", "[S]\r\nq=\"mixed'\r\n", "S", "q", "", 100,
       "\"mixed'"},
      {"inner quote", "[S]\r\nq=\"a\"b\"\r\n", "S", "q", "", 100, "a\"b"},
      // Blanks inside the quotes stay.
      {"quoted blanks", "[S]\r\nq= \" spaced \" \r\n", "S", "q", "", 100,
       " spaced "},
      // At most buffer_size - 1 characters come back.
      {"size 0", "[S]\r\nA=0123456789\r\n", "S", "A", "", 0, ""},
      {"size 1", "[S]\r\nA=0123456789\r\n", "S", "A", "", 1, ""},
      {"size 2", "[S]\r\nA=0123456789\r\n", "S", "A", "", 2, "0"},
      {"size 10", "[S]\r\nA=0123456789\r\n", "S", "A", "", 10, "012345678"},
      {"size 11", "[S]\r\nA=0123456789\r\n", "S", "A", "", 11, "0123456789"},
      // A quoted value cut short keeps its cut; one that exactly fills the
      // buffer loses its last character with the closing quote.
      {"quoted cut", "[S]\r\nq=\"abcdefghij\"\r\n", "S", "q", "", 5, "abcd"},
      {"quoted exact", "[S]\r\nq=\"abcdefghij\"\r\n", "S", "q", "", 11,
       "abcdefghi"},
      {"quoted fits", "[S]\r\nq=\"abcdefghij\"\r\n", "S", "q", "", 12,
       "abcdefghij"},
      {"empty quotes size 1", "[S]\r\nq=\"\"\r\n", "S", "q", "", 1, ""},
      // The default loses trailing blanks but not its first character, keeps
      // leading blanks and tabs, and loses its quotes.
      {"default trailing", "", "S", "K", "def  ", 100, "def"},
      {"default leading", "", "S", "K", "  def", 100, "  def"},
      {"default one blank", "", "S", "K", " ", 100, " "},
      {"default two blanks", "", "S", "K", "  ", 100, " "},
      {"default tab", "", "S", "K", "a\t", 100, "a\t"},
      {"default quoted", "", "S", "K", "\"q\" ", 100, "q"},
      {"default cut", "", "S", "K", "abcdefgh", 4, "abc"},
      {"default quoted cut", "[S]\r\nJ=1\r\n", "S", "K", "\"abcdef\"", 7,
       "abcde"},
  };
  for (const GetCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProfileGetString(c.file, c.section, c.key, c.default_value,
                               c.buffer_size),
              c.expected);
  }
}

struct SetCase {
  const char* what;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST(ProfileSetStringTest, WritesLikeTheWindowsProfileApi) {
  const SetCase kCases[] = {
      // The first write creates the section.
      {"new file", "", "Settings", "Name", "Ivan",
       "[Settings]\r\nName=Ivan\r\n"},
      // A new key goes at the end of its section.
      {"second key", "[Settings]\r\nName=Ivan\r\n", "Settings", "Email", "a@b",
       "[Settings]\r\nName=Ivan\r\nEmail=a@b\r\n"},
      // An existing key is matched without regard to case and keeps the
      // spelling of the file.
      {"update", "[Settings]\r\nName=Ivan\r\nEmail=a@b\r\n", "settings",
       "NAME", "Petr", "[Settings]\r\nName=Petr\r\nEmail=a@b\r\n"},
      // A missing section is added at the end of the file.
      {"new section", "[Settings]\r\nName=Petr\r\n", "Other", "K", "v",
       "[Settings]\r\nName=Petr\r\n[Other]\r\nK=v\r\n"},
      {"empty value", "[Settings]\r\n", "Settings", "Club", "",
       "[Settings]\r\nClub=\r\n"},
      // Leading blanks of the value are dropped, trailing ones kept.
      {"value blanks", "[Settings]\r\n", "Settings", "Sp", "  lead and trail  ",
       "[Settings]\r\nSp=lead and trail  \r\n"},
      // A last line without a line end gets one before anything is added.
      {"no final line end, key", "[Settings]\r\nA=1", "Settings", "C", "3",
       "[Settings]\r\nA=1\r\nC=3\r\n"},
      {"no final line end, section", "[Settings]\r\nA=1", "New", "C", "3",
       "[Settings]\r\nA=1\r\n[New]\r\nC=3\r\n"},
      {"header without line end", "[Settings]", "Settings", "K", "v",
       "[Settings]\r\nK=v\r\n"},
      // A new key goes before the blank lines that end its section.
      {"first of two sections", "[Settings]\r\nA=1\r\n\r\n[B]\r\nz=1\r\n",
       "Settings", "C", "3", "[Settings]\r\nA=1\r\nC=3\r\n\r\n[B]\r\nz=1\r\n"},
      {"empty section", "[Settings]\r\n[Other]\r\nx=1\r\n", "Settings", "K",
       "v", "[Settings]\r\nK=v\r\n[Other]\r\nx=1\r\n"},
      // Only the line of the key changes; comments, other sections and LF
      // line ends stay as they were.
      {"rest kept", "; note\n[Settings]\nA=1\nB=2\n\n[T]\ny=2", "Settings",
       "A", "9", "; note\n[Settings]\nA=9\nB=2\n\n[T]\ny=2"},
      // A messy line is rewritten as Key=value.
      {"messy line", "[Settings]\r\n  name  =  old value  \r\nx=1\r\n",
       "Settings", "Name", "new", "[Settings]\r\nname=new\r\nx=1\r\n"},
      // An unchanged value leaves even a messy line alone.
      {"unchanged", "[Settings]\r\n  K = 1 \r\n", "Settings", "K", " 1",
       "[Settings]\r\n  K = 1 \r\n"},
      {"key without value", "[Settings]\r\nK\r\n", "Settings", "K", "v",
       "[Settings]\r\nK=v\r\n"},
      // Only the first section of a name is written.
      {"duplicate sections",
       "[Settings]\r\nA=1\r\n[Settings]\r\nQ=other\r\n", "Settings", "Q",
       "new", "[Settings]\r\nA=1\r\nQ=new\r\n[Settings]\r\nQ=other\r\n"},
      // Names lose their leading blanks only.
      {"blank names, existing", "[Settings]\r\nA=1\r\n", " Settings ", " B ",
       "2", "[Settings]\r\nA=1\r\nB =2\r\n"},
      {"blank names, new", "", " New ", " B ", "2", "[New ]\r\nB =2\r\n"},
      {"after nameless keys", "K0=0\r\n", "Settings", "K", "v",
       "K0=0\r\n[Settings]\r\nK=v\r\n"},
      // NUL bytes are kept with the rest of the file.
      {"nul", "[Settings]\r\nA=1\0x\r\n\0junk"s, "Settings", "B", "2",
       "[Settings]\r\nA=1\0x\r\n\0junk\r\nB=2\r\n"s},
      {"bom kept", "\xEF\xBB\xBF[Settings]\r\nA=1\r\n", "Settings", "A", "2",
       "\xEF\xBB\xBF[Settings]\r\nA=2\r\n"},
  };
  for (const SetCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProfileSetString(c.before, c.section, c.key, c.value), c.after);
  }
}

// Every value the settings hold comes back as written: the escaped
// multi-line texts, code page 1251, a value as long as the read limit.
TEST(ProfileFileTest, ValuesComeBackAsWritten) {
  const std::string kValues[] = {
      "",
      "Line one<CR><LF>Line two",
      "\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2",
      "a=b;c [d]",
      std::string(9999, 'x'),
  };
  std::string file;
  for (const std::string& value : kValues) {
    file = ProfileSetString(file, "Settings", "Key", value);
    EXPECT_EQ(ProfileGetString(file, "Settings", "Key", "-", 10000), value);
  }
  // Other keys written in between keep their values.
  file = ProfileSetString(file, "Settings", "Other", "o");
  file = ProfileSetString(file, "Settings", "Key", "k");
  EXPECT_EQ(file, "[Settings]\r\nKey=k\r\nOther=o\r\n");
}

}  // namespace
}  // namespace stats
