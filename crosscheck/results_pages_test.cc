// Tests of the published results: review.csv and the pages byte for byte
// on a small hand-made contest, and the escaping of every text of a log.
#include "crosscheck/results_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crosscheck/contest_intake.h"
#include "crosscheck/review_list.h"

namespace stats::crosscheck {
namespace {

// QQ1AAA works QQ2BBB on 20 m (confirmed); on 40 m logs QQ2BBX, and both
// QQ2BBB (same minute) and QQ2BBC (a minute later) hold a line with
// QQ1AAA there: a bust chosen between two stations. On 80 m QQ1AAA logs
// QQ3DDD at 12:20 and QQ3DDD logs QQ1AAA at 12:28: two NILs, each with a
// near miss in the other log. Too few QSOs to estimate any clock.
class ResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Add("a.log", "QQ1AAA",
        "QSO: 14025 CW 2012-03-03 1200 QQ1AAA 599 MW QQ2BBB 599 RA\n"
        "QSO: 7025 CW 2012-03-03 1210 QQ1AAA 599 MW QQ2BBX 599 RA\n"
        "QSO: 3525 CW 2012-03-03 1220 QQ1AAA 599 MW QQ3DDD 599 RA\n");
    Add("b.log", "QQ2BBB",
        "QSO: 14025 CW 2012-03-03 1200 QQ2BBB 599 RA QQ1AAA 599 MW\n"
        "QSO: 7025 CW 2012-03-03 1210 QQ2BBB 599 RA QQ1AAA 599 MW\n");
    Add("c.log", "QQ2BBC",
        "QSO: 7025 CW 2012-03-03 1211 QQ2BBC 599 TW QQ1AAA 599 MW\n");
    Add("d.log", "QQ3DDD",
        "QSO: 3525 CW 2012-03-03 1228 QQ3DDD 599 PO QQ1AAA 599 MW\n");
    SettleStations(&contest_);
    result_ = CheckContest(contest_, CheckOptions{});
    standings_ = RankByCategory(contest_, result_);
  }
  void Add(const std::string& name, const std::string& call,
           const std::string& qsos) {
    AddLogFile("START-OF-LOG: 3.0\nCALLSIGN: " + call + "\n" + qsos +
                   "END-OF-LOG:\n",
               name, &contest_);
  }
  ContestLogs contest_;
  CheckResult result_;
  Standings standings_;
};

TEST_F(ResultsTest, ReviewCsvByteForByte) {
  // QQ3DDD's NIL comes first: QQ3DDD and QQ2BBC share a score (0), so a
  // line of either could change a place; QQ1AAA is 4 points from both
  // neighbours. Its two lines (4 points each: a QSO and its band's only
  // RA) keep the order of the log.
  StringSink csv;
  WriteReview(contest_, result_,
              FindReviewLines(contest_, result_, standings_), &csv);
  EXPECT_EQ(csv.text,
            "log,line,call,verdict,why\r\n"
            "d.log,3,QQ1AAA,NIL,\"not in log, but QQ1AAA's log has you 8 "
            "min apart on this band and mode\"\r\n"
            "a.log,4,QQ2BBX,BUSTED-CALL,busted call: 2 stations fit the "
            "call logged; QQ2BBB was chosen\r\n"
            "a.log,5,QQ3DDD,NIL,\"not in log, but QQ3DDD's log has you 8 "
            "min apart on this band and mode\"\r\n");
}

TEST_F(ResultsTest, IndexParts) {
  StringSink page;
  WriteResultsIndex(contest_, result_, standings_, 3, &page);
  const char* kParts[] = {
      // the summary
      "<p>Logs received: <b>4</b> (4 checked, 0 refused). QSO lines: "
      "<b>7</b>, credited: <b>3</b> (42.9%).<br>\nLines for a person to "
      "decide (<a href=\"review.csv\">review.csv</a>): <b>3</b>.<br>\n"
      "Every line's verdict: <a href=\"verdicts.csv\">verdicts.csv</a>; "
      "every log's score: <a href=\"scores.csv\">scores.csv</a>; the files "
      "not read: <a href=\"refused.csv\">refused.csv</a>.</p>\n",
      "<tr><td>NIL</td><td class=\"n\">3</td><td class=\"n\">42.9%</td>"
      "</tr>\n",
      // QQ1AAA's and QQ2BBB's credited QSOs with each other; QQ2BBB
      // first by its call
      "<tr><td><a href=\"reports/QQ1AAA.html\">QQ1AAA</a></td>"
      "<td class=\"n\">2</td></tr>\n<tr><td><a href=\"reports/"
      "QQ2BBB.html\">QQ2BBB</a></td><td class=\"n\">1</td></tr>\n",
      "<p>Busiest hour: 2012-03-03 12:00-12:59 UTC, 3 credited QSO "
      "lines.</p>\n",
      // one category, none stated; QQ2BBC and QQ3DDD share third place
      "<li><a href=\"#c0\">(not stated) / (not stated) / (not stated)</a> "
      "(4)</li>\n",
      "<tr><td>1</td><td><a href=\"reports/QQ2BBB.html\">QQ2BBB</a></td>"
      "<td>RA</td><td><i>8</i></td><td>8</td><td>2</td><td>2</td>"
      "<td>0.0%</td><td>2</td><td>?</td></tr>\n"
      "<tr><td>2</td><td><a href=\"reports/QQ1AAA.html\">QQ1AAA</a></td>"
      "<td>MW</td><td><i>12</i></td><td>4</td><td>3</td><td>1</td>"
      "<td>66.7%</td><td>1</td><td>?</td></tr>\n"
      "<tr><td>3</td><td><a href=\"reports/QQ2BBC.html\">QQ2BBC</a></td>"
      "<td>TW</td><td><i>4</i></td><td>0</td><td>1</td><td>0</td>"
      "<td>100.0%</td><td>0</td><td>?</td></tr>\n"
      "<tr><td>3</td><td><a href=\"reports/QQ3DDD.html\">QQ3DDD</a></td>",
      "</table>\n</body>\n</html>\n",
  };
  for (const char* part : kParts) {
    SCOPED_TRACE(part);
    EXPECT_NE(page.text.find(part), std::string::npos) << page.text;
  }
}

TEST_F(ResultsTest, StationPageParts) {
  const ReportIndex index(contest_, result_);
  StringSink page;
  WriteStationPage(contest_, result_, index, standings_, 0, &page);
  const char* kParts[] = {
      "<title>Cross-check of QQ1AAA</title>",
      "<p class=\"note\">Log a.log. <a href=\"../index.html\">All "
      "results</a></p>\n<p>Place <b>2</b> of 4 in (not stated) / (not "
      "stated) / (not stated).<br>\nClaimed score: <b>none stated</b> (the "
      "plug-in would claim 12 from the log's lines).<br>\nChecked score: "
      "<b>4</b> (1 QSO credited of 3 QSO lines, 1 multiplier).<br>\n",
      // claimed against checked, band by band, in the contest's band order
      "<tr><td>80 m</td><td class=\"n\">1</td><td class=\"n\">1</td>"
      "<td class=\"n\">4</td><td class=\"n\">0</td><td class=\"n\">0</td>"
      "<td class=\"n\">0</td><td class=\"n\">1</td><td class=\"n\">1</td>"
      "<td class=\"n\">4</td></tr>\n"
      "<tr><td>40 m</td><td class=\"n\">1</td><td class=\"n\">1</td>"
      "<td class=\"n\">4</td><td class=\"n\">0</td><td class=\"n\">0</td>"
      "<td class=\"n\">0</td><td class=\"n\">1</td><td class=\"n\">1</td>"
      "<td class=\"n\">4</td></tr>\n"
      "<tr><td>20 m</td><td class=\"n\">1</td><td class=\"n\">1</td>"
      "<td class=\"n\">4</td><td class=\"n\">1</td><td class=\"n\">1</td>"
      "<td class=\"n\">4</td><td class=\"n\">0</td><td class=\"n\">0</td>"
      "<td class=\"n\">0</td></tr>\n",
      "<tr><th>Total</th><td class=\"n\">3</td><td class=\"n\">3</td>"
      "<td class=\"n\">12</td><td class=\"n\">1</td><td class=\"n\">1</td>"
      "<td class=\"n\">4</td><td class=\"n\">2</td><td class=\"n\">2</td>"
      "<td class=\"n\">8</td></tr>\n",
      // the bust with QQ2BBB's line beside it
      "<tr><td class=\"n\">4</td><td class=\"q\">2012-03-03 12:10  40 m CW"
      "  QQ2BBX  sent MW rcvd RA</td><td>BUSTED-CALL</td><td class=\"y\">"
      "busted call: the station worked was QQ2BBB</td><td class=\"o\">"
      "b.log line 4: 2012-03-03 12:10  40 m CW  QQ1AAA  sent RA rcvd MW"
      "</td></tr>\n",
      "<h2>Not credited: 2</h2>",
      "<h2>Who logged your call wrong: 0</h2>\n",
      // three bands in one hour, a third of the height each, 160 m's end
      // of the band order at the bottom
      "<rect x=\"41\" y=\"150\" width=\"22\" height=\"66\" fill=\"#1f77b4\">"
      "<title>80, 2012-03-03 12 UTC: 1</title></rect>\n",
  };
  for (const char* part : kParts) {
    SCOPED_TRACE(part);
    EXPECT_NE(page.text.find(part), std::string::npos) << page.text;
  }
}

// Every '<' of a page opens one of the page's own tags, every '&' one of
// its entities, and no '"' stands in text outside a tag.
void ExpectNoRawLogText(const std::string& page) {
  static const char* kTags[] = {
      "!DOCTYPE html>", "html", "head", "meta", "title", "style", "body",
      "h1", "h2", "p", "br", "b", "i", "a", "code", "table", "tr", "th",
      "td", "ul", "li", "svg", "line", "text", "rect", "span"};
  bool in_tag = false;
  for (size_t at = 0; at < page.size(); ++at) {
    const char c = page[at];
    if (c == '<') {
      ASSERT_FALSE(in_tag) << "'<' inside a tag at " << at;
      const size_t name =
          at + 1 + (at + 1 < page.size() && page[at + 1] == '/' ? 1 : 0);
      bool known = false;
      for (const char* tag : kTags) {
        const std::string t(tag);
        const size_t end = name + t.size();
        const char after = end < page.size() ? page[end] : '\0';
        if (page.compare(name, t.size(), t) == 0 &&
            (t.back() == '>' || after == '>' || after == ' ' || after == '/')) {
          known = true;
        }
      }
      ASSERT_TRUE(known) << "raw '<' at " << at << ": "
                         << page.substr(at, 40);
      in_tag = true;
    } else if (c == '>') {
      in_tag = false;
    } else if (c == '&') {
      bool entity = false;
      for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;"}) {
        if (page.compare(at, std::string(e).size(), e) == 0) entity = true;
      }
      ASSERT_TRUE(entity) << "raw '&' at " << at << ": "
                          << page.substr(at, 40);
    } else if (c == '"' && !in_tag) {
      const size_t style = page.find("<style>");
      ASSERT_TRUE(false) << "raw '\"' at " << at << " (style at " << style
                         << "): " << page.substr(at, 40);
    }
  }
}

TEST(ResultsEscapingTest, EveryTextOfALogIsEscaped) {
  ContestLogs contest;
  const std::string odd = "QQ1<&\"A>";
  AddLogFile("START-OF-LOG: 3.0\nCALLSIGN: " + odd +
                 "\nCATEGORY-OPERATOR: <SINGLE&\"OP>\n"
                 "CATEGORY-BAND: ALL<b>\nCATEGORY-POWER: \"LOW\"&\n"
                 "QSO: 14025 CW 2012-03-03 1200 " + odd +
                 " 599 MW Q<2&\"B 599 RA\n"
                 "QSO: 7025 CW 2012-03-03 1210 " + odd +
                 " 599 MW QQ3<C 599 <&\n"
                 "END-OF-LOG:\n",
             "<log&\"1>.cbr", &contest);
  AddLogFile("START-OF-LOG: 3.0\nCALLSIGN: Q<2&\"B\n"
             "QSO: 14025 CW 2012-03-03 1200 Q<2&\"B 599 RA " + odd +
                 " 599 MW\n"
             "QSO: 14025 CW 2012-03-03 1230 Q<2&\"B 599 RA QQ3<C 599 \"&\n"
             "END-OF-LOG:\n",
             "b&b.log", &contest);
  AddLogFile("no log <here> & \"there\"\n", "<refused>&\".txt", &contest);
  SettleStations(&contest);
  const CheckResult result = CheckContest(contest, CheckOptions{});
  const Standings standings = RankByCategory(contest, result);
  const ReportIndex index(contest, result);
  ASSERT_EQ(contest.logs.size(), 2u);
  ASSERT_EQ(contest.refused.size(), 1u);

  StringSink index_page;
  WriteResultsIndex(contest, result, standings, 0, &index_page);
  {
    SCOPED_TRACE("index.html");
    ExpectNoRawLogText(index_page.text);
    for (const char* escaped :
         {"<a href=\"reports/QQ1___A_.html\">QQ1&lt;&amp;&quot;A&gt;</a>",
          "&lt;SINGLE&amp;&quot;OP&gt; / ALL&lt;b&gt; / &quot;LOW&quot;&amp;",
          "<td>&lt;refused&gt;&amp;&quot;.txt</td>"}) {
      EXPECT_NE(index_page.text.find(escaped), std::string::npos) << escaped;
    }
  }
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    StringSink page;
    WriteStationPage(contest, result, index, standings, l, &page);
    SCOPED_TRACE(contest.logs[l].name);
    ExpectNoRawLogText(page.text);
  }
  StringSink first;
  WriteStationPage(contest, result, index, standings, 0, &first);
  EXPECT_NE(first.text.find("<title>Cross-check of QQ1&lt;&amp;&quot;A&gt;"
                            "</title>"),
            std::string::npos);
  EXPECT_NE(first.text.find("Log &lt;log&amp;&quot;1&gt;.cbr."),
            std::string::npos);
  EXPECT_EQ(StationPageName(odd), "QQ1___A_.html");
}

}  // namespace
}  // namespace stats::crosscheck
