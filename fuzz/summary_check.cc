// Reading the summary back.
#include "fuzz/summary_check.h"

#include "fuzz/fuzz_support.h"

namespace stats {
namespace fuzz {
namespace {

// Six counts of one summary row, in the column order of kSummaryHead; they start at zero so that a
// row can serve as a running sum.
struct SummaryRow {
  int32_t qsos = 0, points = 0, new_codes = 0, bpsk63 = 0, cw = 0, ssb = 0;
};

// Matches only an exact prefix; on a mismatch, including text shorter than `expected`, the text is
// left as it was.
bool Consume(std::string_view* text, std::string_view expected) {
  if (text->substr(0, expected.size()) != expected) return false;
  text->remove_prefix(expected.size());
  return true;
}

// Takes an optional minus sign and at most 12 digits, so the 64-bit number cannot overflow; a lone
// "-" or no digit fails without consuming anything, and any thirteenth digit stays in the text for
// the next step to trip on. Example: "-42\t" gives -42 and leaves "\t".
bool ConsumeInt(std::string_view* text, int32_t* value) {
  size_t i = 0;
  const bool negative = !text->empty() && (*text)[0] == '-';
  if (negative) ++i;
  int64_t number = 0;
  const size_t first_digit = i;
  while (i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9' &&
         i - first_digit < 12) {
    number = number * 10 + ((*text)[i] - '0');
    ++i;
  }
  if (i == first_digit) return false;
  *value = static_cast<int32_t>(negative ? -number : number);
  text->remove_prefix(i);
  return true;
}

// A row is its label, then six fields each led by a tab and a blank, then CR LF; for example
// "20m\t 5\t 8\t 1\t 0\t 2\t 3\r\n".
bool ConsumeRow(std::string_view* text, std::string_view label,
                SummaryRow* row) {
  if (!Consume(text, label)) return false;
  for (int32_t* field : {&row->qsos, &row->points, &row->new_codes,
                         &row->bpsk63, &row->cw, &row->ssb}) {
    if (!Consume(text, "\t ") || !ConsumeInt(text, field)) return false;
  }
  return Consume(text, "\r\n");
}

}  // namespace

void CheckSummaryAddsUp(std::string_view text,
                        const std::vector<std::string>& bands,
                        size_t table_size, int32_t handed_back, bool exported) {
  const std::string whole(text);
  Check(Consume(&text, kSummaryHead), "summary title and column header", whole);
  SummaryRow sum;
  for (const std::string& band : bands) {
    SummaryRow row;
    Check(ConsumeRow(&text, band, &row), "band row in band order", whole);
    // Example: 5 QSOs with 1 new code make 5 + 3 = 8 points.
    Check(row.points == 3 * row.new_codes + row.qsos,
          "band points are QSOs plus three per new code", whole);
    Check(row.bpsk63 + row.cw + row.ssb <= row.qsos,
          "mode counts within the band's QSOs", whole);
    Check(row.qsos >= 0 && row.new_codes >= 0 && row.new_codes <= row.qsos,
          "band counts in range", whole);
    sum.qsos += row.qsos;
    sum.points += row.points;
    sum.new_codes += row.new_codes;
    sum.bpsk63 += row.bpsk63;
    sum.cw += row.cw;
    sum.ssb += row.ssb;
  }
  SummaryRow total;
  Check(ConsumeRow(&text, "Total", &total), "total row", whole);
  int32_t score = 0;
  // The total row's own CR LF is followed by an empty line, then "Score: N" and a line end.
  Check(Consume(&text, "\r\nScore: ") && ConsumeInt(&text, &score) &&
            Consume(&text, "\r\n"),
        "score line", whole);
  Check(total.points == sum.points, "points total is the sum of the bands",
        whole);
  Check(total.new_codes == sum.new_codes && total.bpsk63 == sum.bpsk63 &&
            total.cw == sum.cw && total.ssb == sum.ssb,
        "totals are the sums of the bands", whole);
  Check(score == total.points, "score is the points total", whole);
  // The QSOs total must equal the table size, while the band rows may sum to less: QSOs on no
  // listed band count only in the total.
  Check(total.qsos == static_cast<int32_t>(table_size),
        "QSOs total is the table size", whole);
  Check(sum.qsos <= total.qsos, "band QSOs within the QSOs total", whole);
  Check(handed_back == (exported ? -1 : score),
        "GetResult0 hands back the score, or -1 after an export",
        std::to_string(handed_back) + " for score " + std::to_string(score));
}

}  // namespace fuzz
}  // namespace stats
