// Tests of the ASCII helpers: one table per helper family.
#include "base/ascii.h"

#include <string>

#include "gtest/gtest.h"

namespace stats {
namespace {

TEST(AsciiTest, CaseFoldsOnlyAsciiLetters) {
  // 0xE0 is a cp1251 small letter: it keeps its byte.
  EXPECT_EQ(AsciiUpper("qq1aaa/p \xE0z"), "QQ1AAA/P \xE0Z");
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case kCases[] = {
      {"START-OF-LOG", "start-of-log", true},
      {"\xE0", "\xC0", false},  // cp1251 a and A are not folded
      {"ab", "abc", false},
      {"", "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
  }
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("Qso: 3512", "QSO:"));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("QS", "QSO:"));
  EXPECT_TRUE(EndsWithIgnoringAsciiCase("LOG.ADIF", ".adif"));
  EXPECT_FALSE(EndsWithIgnoringAsciiCase("adi", ".adi"));
}

TEST(AsciiTest, TrimsBlanksOfTheGivenKind) {
  EXPECT_EQ(TrimAscii(" \t\r\n\v\fQSO \f"), "QSO");
  EXPECT_EQ(TrimAscii("   "), "");
  EXPECT_EQ(TrimAscii("\xA0x\xA0"), "\xA0x\xA0");  // cp1251 NBSP stays
  auto only_z = [](char c) { return c == 'z'; };
  EXPECT_EQ(TrimAscii("zzaz z", only_z), "az ");
}

TEST(AsciiTest, AllDigitsNeedsOneDigitAtLeast) {
  struct Case {
    const char* text;
    bool digits;
  };
  const Case kCases[] = {
      {"0", true}, {"3512", true}, {"", false},  // the empty text is no number
      {" 1", false}, {"1.5", false}, {"-1", false}, {"\xB9", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AllDigits(c.text), c.digits);
  }
}

TEST(AsciiTest, MasksControlBytesOnly) {
  EXPECT_EQ(MaskControlBytes(std::string("a\tb\x7f\0c\xC0", 7)),
            "a?b??c\xC0");
  EXPECT_EQ(ShownText("QQ1AAA\r", 60), "QQ1AAA?");
  EXPECT_EQ(ShownText("abcdef", 3), "abc...");
  EXPECT_EQ(ShownText("abc", 3), "abc");
}

}  // namespace
}  // namespace stats
