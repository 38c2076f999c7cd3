// Tests of the checkers' shared page parts: escaping, frame and chart.
#include "html_page/html_page.h"

#include <gtest/gtest.h>

namespace stats::html {
namespace {

// Each case runs under SCOPED_TRACE of its input, so a failure names it. The cases cover bytes
// kept as they are and bytes that become two or three UTF-8 bytes.
TEST(HtmlPageTest, CodePage1251ToUtf8) {
  const struct {
    std::string cp1251;
    std::string utf8;
  } kCases[] = {
      {"QQ1AAA", "QQ1AAA"},              // ASCII unchanged
      {"\xc0\xff", "\xd0\x90\xd1\x8f"},  // А я
      {"\xa8\xb8", "\xd0\x81\xd1\x91"},  // Ё ё
      {"\xb9", "\xe2\x84\x96"},          // №
      {"\x88", "\xe2\x82\xac"},          // €
      {"\x98", "\xef\xbf\xbd"},          // the one unassigned byte
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cp1251);
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
  }
}

// Every case also runs through AppendEscaped onto "x", which checks that it appends instead of
// replacing. The control-byte input is built with length 6 so that its embedded NUL is part of it;
// the literal alone would end there.
TEST(HtmlPageTest, EscapedTexts) {
  const struct {
    std::string text;
    std::string page;
  } kCases[] = {
      {"QQ1AAA/P", "QQ1AAA/P"},  // a slash is harmless in text
      {"<b>&amp;", "&lt;b&gt;&amp;amp;"},
      {"a\"b'c", "a&quot;b'c"},  // attributes are always in double quotes
      {std::string("a\tb\x7f\0c", 6), "a?b??c"},  // control bytes masked
      {"\xc0&", "\xd0\x90&amp;"},  // converted and escaped
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Escaped(c.text), c.page);
    std::string appended = "x";
    AppendEscaped(c.text, &appended);
    EXPECT_EQ(appended, "x" + c.page);
  }
}

TEST(HtmlPageTest, PageFrame) {
  // The title goes in already escaped and must come out unchanged, and the extra rule must land
  // last, just before </style>.
  const std::string page = PageStart("T &amp; U", "p{margin:0}\n");
  EXPECT_EQ(page,
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
            "<meta charset=\"utf-8\">\n<title>T &amp; U</title>\n<style>\n"
            "body{font-family:sans-serif;margin:16px;color:#222;"
            "background:#fff}\n"
            "h1{font-size:20px;margin:0 0 4px}h2{font-size:16px;"
            "margin:18px 0 6px}\n"
            "table{border-collapse:collapse;font-size:13px}\n"
            "td,th{border:1px solid #bbb;padding:2px 6px}th{background:#eee}\n"
            "td.n{text-align:right}td.q{font-family:monospace;"
            "white-space:pre}\n"
            ".ok{color:#1a7f37;font-weight:bold}.bad{color:#b42318;"
            "font-weight:bold}\n"
            "p{margin:0}\n</style>\n</head>\n<body>\n");
  EXPECT_EQ(std::string(kPageEnd), "</body>\n</html>\n");
}

TEST(HtmlPageTest, HourlyChartOfTwoBandsOverMidnight) {
  // 2012-03-03 23:00 and 2012-03-04 00:00 UTC, hours since 1970.
  // The legend of two bands is wider than the two bars.
  const int64_t h = 15402 * 24 + 23;
  // Two bars make each bar 24 wide, and at peak 2 the first hour's single share is 200 pixels
  // tall, at y 16. The next hour stacks two 100-pixel shares, from 216 to 116 and from 116 to 16.
  // The band "<x>" must appear escaped in both its title and the legend.
  const std::string chart =
      HourlyChart({"80", "<x>"}, {{h, {2, 0}}, {h + 1, {1, 1}}});
  EXPECT_EQ(
      chart,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" "
      "height=\"268\" role=\"img\" aria-label=\"QSOs per hour by band\">\n"
      "<line x1=\"40\" y1=\"216\" x2=\"96\" y2=\"216\" stroke=\"#333\"/>\n"
      "<text x=\"4\" y=\"20\" font-size=\"11\">2</text>\n"
      "<text x=\"4\" y=\"216\" font-size=\"11\">0</text>\n"
      "<rect x=\"41\" y=\"16\" width=\"22\" height=\"200\" "
      "fill=\"#1f77b4\"><title>80, 2012-03-03 23 UTC: 2</title></rect>\n"
      "<text x=\"52\" y=\"230\" font-size=\"10\" "
      "text-anchor=\"middle\">23</text>\n"
      "<text x=\"40\" y=\"242\" font-size=\"10\">2012-03-03</text>\n"
      "<rect x=\"65\" y=\"116\" width=\"22\" height=\"100\" "
      "fill=\"#1f77b4\"><title>80, 2012-03-04 00 UTC: 1</title></rect>\n"
      "<rect x=\"65\" y=\"16\" width=\"22\" height=\"100\" "
      "fill=\"#ff7f0e\"><title>&lt;x&gt;, 2012-03-04 00 UTC: 1</title>"
      "</rect>\n"
      "<text x=\"76\" y=\"230\" font-size=\"10\" "
      "text-anchor=\"middle\">00</text>\n"
      "<text x=\"64\" y=\"242\" font-size=\"10\">2012-03-04</text>\n"
      "<rect x=\"40\" y=\"252\" width=\"10\" height=\"10\" "
      "fill=\"#1f77b4\"/><text x=\"54\" y=\"261\" font-size=\"11\">80</text>\n"
      "<rect x=\"100\" y=\"252\" width=\"10\" height=\"10\" "
      "fill=\"#ff7f0e\"/><text x=\"114\" y=\"261\" "
      "font-size=\"11\">&lt;x&gt;</text>\n"
      "</svg>\n");
}

}  // namespace
}  // namespace stats::html
