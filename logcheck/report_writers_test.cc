// Tests of the JSON and HTML reports: the JSON is parsed back, the page is
// looked through for what it must and must not hold.
#include "logcheck/report_writers.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "logcheck/log_checker.h"
#include "logfile/finished_log.h"

namespace stats::logcheck {
namespace {

// A small JSON reader, enough for the report: objects, arrays, strings with
// escapes, integers, true, false and null. Fails the test on anything else.
struct JsonValue {
  // The type defaults to kNull, so an unassigned value reads as null, and so does a missing
  // member.
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
  bool boolean = false;
  long long number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  const JsonValue& operator[](const std::string& key) const {
    // An absent key returns one shared null value rather than inserting anything. That lets tests
    // chain lookups such as root["x"]["y"] on a const value.
    static const JsonValue kMissing;
    auto it = members.find(key);
    return it == members.end() ? kMissing : it->second;
  }
  // at() throws when the index is out of range, instead of reading past the end.
  const JsonValue& operator[](size_t i) const { return items.at(i); }
};

class JsonParser {
 public:
  // The parser keeps only a reference, so the text must live until Parse returns. A temporary
  // string passed in the same expression does.
  explicit JsonParser(const std::string& text) : text_(text) {}

  bool Parse(JsonValue* value) {
    if (!Value(value)) return false;
    Blanks();
    // Anything other than blanks after the single value fails the parse, so the report must be
    // exactly one JSON value.
    return pos_ == text_.size();
  }

 private:
  void Blanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' ||
            text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  // Eat skips blanks first, so any token may be preceded by whitespace.
  bool Eat(char c) {
    Blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Word(const char* word) {
    const std::string w = word;
    // Word skips no blanks itself; Value has already skipped them before calling it.
    if (text_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }
  bool String(std::string* out) {
    if (!Eat('"')) return false;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      // A raw control byte inside a string fails, which checks that the writer escapes every byte
      // below 0x20.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      char e = text_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          *out += e;
          break;
        case 'n':
          *out += '\n';
          break;
        case 't':
          *out += '\t';
          break;
        case 'r':
          *out += '\r';
          break;
        case 'b':
          *out += '\b';
          break;
        case 'f':
          *out += '\f';
          break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return false;
          long code = std::strtol(text_.substr(pos_, 4).c_str(), nullptr, 16);
          pos_ += 4;
          // The writer escapes only control bytes and DEL. Any code of 0x80 or more is therefore
          // refused.
          if (code >= 0x80) return false;  // the report escapes only ASCII
          *out += static_cast<char>(code);
          break;
        }
        default:
          return false;
      }
    }
    return Eat('"');
  }
  bool Value(JsonValue* v) {
    Blanks();
    if (pos_ >= text_.size()) return false;
    char c = text_[pos_];
    if (c == '{') {
      ++pos_;
      v->type = JsonValue::kObject;
      // An empty object "{}" is handled before the member loop, which needs at least one key.
      if (Eat('}')) return true;
      do {
        std::string key;
        if (!String(&key) || !Eat(':')) return false;
        // Members go into a map, so their order is not kept and lookups go by key.
        if (!Value(&v->members[key])) return false;
      } while (Eat(','));
      return Eat('}');
    }
    if (c == '[') {
      ++pos_;
      v->type = JsonValue::kArray;
      if (Eat(']')) return true;
      do {
        v->items.emplace_back();
        if (!Value(&v->items.back())) return false;
      } while (Eat(','));
      return Eat(']');
    }
    if (c == '"') {
      v->type = JsonValue::kString;
      return String(&v->text);
    }
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      v->type = JsonValue::kBool;
      // true and false are told apart by the last two characters read: "true" ends in "ue" and
      // "false" in "se".
      v->boolean = text_[pos_ - 1] == 'e' && text_[pos_ - 2] == 'u';
      return true;
    }
    size_t start = pos_;
    // Only an optional minus sign and digits are read. A fraction or exponent would leave
    // characters that make the enclosing token fail.
    if (text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
      ++pos_;
    if (pos_ == start) return false;
    v->type = JsonValue::kNumber;
    v->number = std::stoll(text_.substr(start, pos_ - start));
    return true;
  }

  const std::string& text_;
  size_t pos_ = 0;
};

// The log and its report travel together, because a finding's qso field is an index into log.qsos.
struct Checked {
  FinishedLog log;
  CheckReport report;
};

std::unique_ptr<Checked> Check(const std::string& text) {
  // The result is held by pointer so the log is never moved after it is read. Its QSOs' texts are
  // views into strings the log owns.
  auto checked = std::make_unique<Checked>();
  logfile::ReadError error;
  // EXPECT lets the test go on to check the report and still print the reader's message when
  // reading fails.
  EXPECT_TRUE(logfile::ReadFinishedLog(text, "t.cbr", &checked->log, &error)) << error.message;
  checked->report = CheckLog(checked->log);
  return checked;
}

// Line 3 holds cp1251 text with quotes; lines 5-8 a tour repeat and a bad
// code on 80 m and a clean QSO on 20 m.
const std::string kLog =
    "START-OF-LOG: 3.0\r\n"
    "CALLSIGN: QQ1AAA\r\n"
    "\xcf\xf0\xe8\xe2\xe5\xf2 \"all\" \\ 73\r\n"
    "CLAIMED-SCORE: 13\r\n"
    "QSO: 3512 CW 2012-03-03 1405 QQ1AAA 599 MW QQ9ZZZ 599 TW\r\n"
    "QSO: 3520 CW 2012-03-03 1430 QQ1AAA 599 MW QQ9ZZZ 599 TW\r\n"
    "QSO: 3530 CW 2012-03-03 1531 QQ1AAA 599 MW QQ5AB 599 UA\r\n"
    "QSO: 14200 PH 2012-03-03 1731 QQ1AAA 59 MW QQ8YYY 57 RA\r\n"
    "END-OF-LOG:\r\n";

TEST(ReportWritersTest, JsonParsesBackToTheReport) {
  auto checked = Check(kLog);
  const std::string json = JsonReport("t.cbr", checked->log, checked->report);
  JsonValue root;
  ASSERT_TRUE(JsonParser(json).Parse(&root)) << json;
  EXPECT_EQ(root["file"].text, "t.cbr");
  EXPECT_EQ(root["format"].text, "cabrillo");
  EXPECT_EQ(root["qsos"].number, 4);
  // Two of the four QSOs are listed, by the tour repeat and the bad code. The third finding is the
  // bad header line.
  EXPECT_EQ(root["listed_qsos"].number, 2);
  ASSERT_EQ(root["findings"].items.size(), 3u);

  const JsonValue& line = root["findings"][0];
  EXPECT_EQ(line["kind"].text, "bad-line");
  EXPECT_EQ(line["line"].number, 3);
  // cp1251 "Привет" comes out as UTF-8; quotes and backslash survive.
  EXPECT_EQ(
      line["text"].text,
      "not a Cabrillo line: \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"
      " \"all\" \\ 73");
  EXPECT_EQ(line["qso"].type, JsonValue::kNull);

  const JsonValue& tour = root["findings"][1];
  EXPECT_EQ(tour["kind"].text, "tour-repeat");
  EXPECT_EQ(tour["line"].number, 6);
  EXPECT_EQ(tour["repeats"].number, 5);
  EXPECT_EQ(tour["qso"]["call"].text, "QQ9ZZZ");
  EXPECT_EQ(tour["qso"]["time"].text, "1430");
  EXPECT_EQ(tour["qso"]["freq"].text, "3520");
  EXPECT_EQ(tour["qso"]["exch_rcvd"].text, "TW");

  const JsonValue& code = root["findings"][2];
  EXPECT_EQ(code["kind"].text, "bad-exchange");
  EXPECT_EQ(code["qso"]["exch_rcvd"].text, "UA");

  ASSERT_EQ(root["bands"].items.size(), 2u);
  const JsonValue& eighty = root["bands"][0];
  EXPECT_EQ(eighty["band"].text, "80");
  EXPECT_EQ(eighty["plugin"]["qsos"].number, 3);
  EXPECT_EQ(eighty["plugin"]["mults"].number, 2);
  EXPECT_EQ(eighty["plugin"]["points"].number, 9);
  // On 80 m the plug-in counts 3 QSOs, 2 mults and 9 points. Striking the two listed QSOs leaves 4
  // points, so 2 QSOs, 1 mult and 5 points are lost.
  EXPECT_EQ(eighty["checked"]["points"].number, 4);
  EXPECT_EQ(eighty["lost"]["qsos"].number, 2);
  EXPECT_EQ(eighty["lost"]["mults"].number, 1);
  EXPECT_EQ(root["bands"][1]["band"].text, "20");
  EXPECT_EQ(root["total"]["lost"]["points"].number, 5);
  EXPECT_EQ(root["score"].number, 13);
  // The score falls from 13 to 8, by the same 5 points lost on 80 m.
  EXPECT_EQ(root["checked_score"].number, 8);
  EXPECT_EQ(root["claimed_score"].text, "13");

  // A log without findings and without CLAIMED-SCORE.
  auto clean =
      Check("START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\nEND-OF-LOG:\r\n");
  JsonValue empty;
  ASSERT_TRUE(
      JsonParser(JsonReport("t.cbr", clean->log, clean->report)).Parse(&empty));
  // With no findings the value must still be an array (written as "[]"), not null or missing.
  EXPECT_EQ(empty["findings"].type, JsonValue::kArray);
  EXPECT_TRUE(empty["findings"].items.empty());
  EXPECT_TRUE(empty["bands"].items.empty());
  EXPECT_EQ(empty["claimed_score"].type, JsonValue::kNull);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Each search starts one byte after the last match, so overlapping occurrences count too.
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(ReportWritersTest, HtmlPageIsSelfContained) {
  auto checked = Check(kLog);
  const std::string html = HtmlReport("t.cbr", checked->log, checked->report);
  // Each of these markers would make the page load something from outside, so none may appear.
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  // rfind anchored at 0 checks that the page begins with the doctype.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  // The findings, escaped and in UTF-8.
  EXPECT_NE(html.find("not a Cabrillo line: \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2"
                      "\xd0\xb5\xd1\x82 &quot;all&quot; \\ 73"),
            std::string::npos);
  // The tour-repeat finding appears as its own table cell, with the hour tour spelled out.
  EXPECT_NE(html.find("<td>tour repeat of line 5 (1405) in the tour 2012-03-03 "
                      "14:00-14:59 UTC</td>"),
            std::string::npos);
  // The band table: 80 m scores 3 9 | 1 1 4 | 2 1 5.
  EXPECT_NE(
      html.find("<tr><td>80</td><td class=\"n\">3</td><td class=\"n\">2"
                "</td><td class=\"n\">9</td><td class=\"n\">1</td><td "
                "class=\"n\">1</td><td class=\"n\">4</td><td class=\"n\">"
                "2</td><td class=\"n\">1</td><td class=\"n\">5</td></tr>"),
      std::string::npos);
  // The chart: one bar per band and hour with QSOs, 14 to 17 UTC with the
  // empty hour 16 between.
  EXPECT_EQ(Count(html, "<svg"), 1u);
  // Each bar names its day and hour, and the day's first bar carries the
  // date below the hours, so the hours of two days do not look alike.
  EXPECT_EQ(Count(html, "<title>80, 2012-03-03 14 UTC: 2</title>"), 1u);
  EXPECT_EQ(Count(html, "<title>80, 2012-03-03 15 UTC: 1</title>"), 1u);
  EXPECT_EQ(Count(html, "<title>20, 2012-03-03 17 UTC: 1</title>"), 1u);
  // Exactly three bar titles: 80 m at 14 and 15 UTC, and 20 m at 17 UTC. The empty hour 16 gets no
  // bar.
  EXPECT_EQ(Count(html, " UTC: "), 3u);
  // All QSOs fall on one day, so its date label appears once.
  EXPECT_EQ(Count(html, ">2012-03-03</text>"), 1u);
  // The grid: 35 codes by 2 bands; TW worked on 80, RA on 20, UA is no code.
  EXPECT_EQ(Count(html, "<td class=\"w\">"), 2u);
  EXPECT_EQ(Count(html, "<td class=\"s\">"), 0u);
  // 35 codes on 2 bands make 70 cells: 2 worked (TW, RA) and 68 missing. UA adds no cell because
  // it is not a code.
  EXPECT_EQ(Count(html, "<td class=\"m\">"), 68u);
  // Each code heads exactly one column.
  EXPECT_EQ(Count(html, "<th>JR</th>"), 1u);
}

// A log over two days: the date under the first bar of each day.
TEST(ReportWritersTest, ChartNamesEachDay) {
  // QSOs at 23:05 and at 00:05 the next day fall on different days, so each day gets its own date
  // label.
  auto checked = Check(
      "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AAA\r\n"
      "QSO: 3512 CW 2012-03-03 2305 QQ1AAA 599 MW QQ9ZZZ 599 TW\r\n"
      "QSO: 3512 CW 2012-03-04 0005 QQ1AAA 599 MW QQ9ZZY 599 TW\r\n"
      "END-OF-LOG:\r\n");
  const std::string html = HtmlReport("t.cbr", checked->log, checked->report);
  EXPECT_EQ(Count(html, ">2012-03-03</text>"), 1u);
  EXPECT_EQ(Count(html, ">2012-03-04</text>"), 1u);
  // The second day's bar is titled with its own date and hour 00.
  EXPECT_EQ(Count(html, "<title>80, 2012-03-04 00 UTC: 1</title>"), 1u);
}

// Numbers of seven digits widen their columns; the headings follow.
TEST(ReportWritersTest, TextTableWidensForLargeNumbers) {
  // An empty log with no findings: only the band table and the score lines matter here.
  FinishedLog log;
  CheckReport report;
  BandRow row;
  row.band = "80";
  // Seven-digit QSOs and points raise both widths to 7. Mults of 35 are also padded to 7, because
  // mults share the QSO column width.
  row.plugin = Tally{1234567, 35, 1234672};
  row.checked = Tally{1234566, 35, 1234671};
  report.bands.push_back(row);
  report.plugin_total = row.plugin;
  report.checked_total = row.checked;
  // Widths of 7 give a group width of 23, so 13 dashes split 6 and 7 around "plug-in".
  const std::string text = TextReport("big.cbr", log, report);
  EXPECT_NE(
      text.find(
          "\n          ------ plug-in -------    ------ checked -------    "
          "-------- lost --------\n"
          "band        QSOs   mults  points      QSOs   mults  points      "
          "QSOs   mults  points\n"
          "80       1234567      35 1234672   1234566      35 1234671         "
          "1       0       1\n"
          "Total    1234567      35 1234672   1234566      35 1234671         "
          "1       0       1\n"),
      std::string::npos)
      << text;
}

}  // namespace
}  // namespace stats::logcheck
