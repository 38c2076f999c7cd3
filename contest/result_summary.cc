// The summary text: one row per band, then the totals and the score.
#include "contest/result_summary.h"

#include <charconv>

#include "contest/contest_rules.h"

namespace stats {
namespace {

constexpr char kColumnHeader[] = "\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n";

void AppendInt(int32_t value, std::string* text) {
  char digits[16];
  // The widest int32, -2147483648, takes 11 characters, so 16 bytes always suffice and result.ptr
  // marks the end of the digits.
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  text->append(digits, result.ptr);
}

// "%s\t %i\t %i\t %i\t %i\t %i\t %i\r\n"
void AppendRow(const std::string& label, int32_t qsos, int32_t points,
               int32_t new_codes, int32_t bpsk63, int32_t cw, int32_t ssb,
               std::string* text) {
  text->append(label);
  // Each of the six counts is led by a tab and a blank, matching the printf layout named above.
  for (int32_t value : {qsos, points, new_codes, bpsk63, cw, ssb}) {
    text->append("\t ");
    AppendInt(value, text);
  }
  text->append("\r\n");
}

}  // namespace

void BuildResultText(const LogScore& score, std::string* text) {
  text->clear();
  // The title is indented by three tabs on its own line.
  text->append("\t\t\t").append(kContestTitle).append("\r\n");
  text->append(kColumnHeader);
  for (const BandTally& band : score.bands) {
    AppendRow(band.band, band.qsos, band.points, band.new_codes, band.bpsk63,
              band.cw, band.ssb, text);
  }
  AppendRow("Total", score.qsos_total, score.points_total, score.new_total,
            score.bpsk63_total, score.cw_total, score.ssb_total, text);
  text->append("\r\nScore: ");
  // The score line repeats points_total, because score() returns that total.
  AppendInt(score.score(), text);
  text->append("\r\n");
}

}  // namespace stats
