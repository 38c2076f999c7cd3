// Tests of the band order and the per-band tallies.
#include "contest/scoring.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace stats {
namespace {

QsoRecord Qso(std::string call, std::string band, std::string_view mode,
              std::string code) {
  QsoRecord r;
  r.call = std::move(call);
  r.band = std::move(band);
  EXPECT_TRUE(ParseContestMode(mode, &r.mode)) << mode;
  r.exch_sent = "MA";
  r.exch_rcvd = code;
  r.mult = code;
  r.rst_sent = r.rst_rcvd = "599";
  return r;
}

std::vector<std::string> OrderOf(const std::vector<std::string>& bands) {
  QsoTable table;
  int n = 0;
  for (const std::string& band : bands) {
    table.Admit(Qso("QQ" + std::to_string(n++), band, "CW", "MW"));
  }
  std::vector<std::string> order;
  for (const BandTally& tally : ScoreLog(table).bands) order.push_back(tally.band);
  return order;
}

TEST(ScoringTest, BandOrderOfPaddedTexts) {
  struct Case {
    const char* what;
    std::vector<std::string> arrival;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"numeric, descending", {"10", "160", "80"}, {"160", "80", "10"}},
      {"all six", {"20", "15", "160", "10", "40", "80"},
       {"160", "80", "40", "20", "15", "10"}},
      // "3.5" pads to seventeen zeros and 3.5, above "14" and "7".
      {"not a number", {"14", "3.5", "7"}, {"3.5", "14", "7"}},
      {"letters", {"20", "20M", "20m"}, {"20m", "20M", "20"}},
      {"20 characters or more are used unchanged",
       {"00000000000000000005", "4", "123456789012345678901"},
       {"123456789012345678901", "00000000000000000005", "4"}},
      // Texts equal once padded land where the exchange sort's swaps put
      // them, which no stable sort reproduces.
      {"ties", {"80", "080", "0080", "40", "160", "10"},
       {"160", "080", "0080", "80", "40", "10"}},
      {"bytes above 0x7F sort high", {"9", "\xC2"}, {"\xC2", "9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OrderOf(c.arrival), c.order);
  }
}

TEST(ScoringTest, TalliesPerBand) {
  QsoTable table;
  table.Admit(Qso("QQ1AAA", "20", "CW", "MW"));
  table.Admit(Qso("QQ2BBB", "20", "CW", "MW"));
  table.Admit(Qso("QQ3CCC", "20", "SSB", "TW"));
  // The same code on another band is new there too.
  table.Admit(Qso("QQ1AAA", "40", "BPSK63", "MW"));
  // BPSK62 scores but stands in no mode column.
  table.Admit(Qso("QQ4DDD", "40", "BPSK62", "RA"));
  // An empty call counts only in the QSOs total; its code is not new.
  table.Admit(Qso("", "40", "CW", "SB"));
  table.Admit(Qso("", "10", "CW", "SB"));
  // An empty code adds no multiplier.
  QsoRecord no_code = Qso("QQ5EEE", "40", "SSB", "");
  table.Admit(no_code);
  // A repeat in the same tour scores like any other QSO.
  QsoRecord repeat = Qso("QQ1AAA", "40", "BPSK63", "MW");
  repeat.rst_rcvd = "589";
  table.Admit(repeat);

  const LogScore score = ScoreLog(table);
  ASSERT_EQ(score.bands.size(), 3u);
  auto row = [](const BandTally& t) {
    return std::vector<int>{t.qsos, t.points, t.new_codes, t.bpsk63, t.cw, t.ssb};
  };
  EXPECT_EQ(score.bands[0].band, "40");
  EXPECT_EQ(row(score.bands[0]), (std::vector<int>{4, 10, 2, 2, 0, 1}));
  EXPECT_EQ(score.bands[1].band, "20");
  EXPECT_EQ(row(score.bands[1]), (std::vector<int>{3, 9, 2, 0, 2, 1}));
  EXPECT_EQ(score.bands[2].band, "10");
  EXPECT_EQ(row(score.bands[2]), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(score.qsos_total, 9);
  EXPECT_EQ(score.points_total, 19);
  EXPECT_EQ(score.new_total, 4);
  EXPECT_EQ(score.bpsk63_total, 2);
  EXPECT_EQ(score.cw_total, 2);
  EXPECT_EQ(score.ssb_total, 2);
  EXPECT_EQ(score.score(), 19);
}

TEST(ScoringTest, CodesCountAcrossModesOncePerBand) {
  QsoTable table;
  table.Admit(Qso("QQ1AAA", "80", "CW", "MW"));
  table.Admit(Qso("QQ1AAA", "80", "SSB", "MW"));
  table.Admit(Qso("QQ2BBB", "80", "BPSK63", "mw"));  // case matters
  const LogScore score = ScoreLog(table);
  ASSERT_EQ(score.bands.size(), 1u);
  EXPECT_EQ(score.bands[0].new_codes, 2);
  EXPECT_EQ(score.bands[0].points, 3 + 3 * 2);
}

TEST(ScoringTest, EmptyLogAndEmptiedBand) {
  QsoTable table;
  LogScore score = ScoreLog(table);
  EXPECT_TRUE(score.bands.empty());
  EXPECT_EQ(score.score(), 0);

  table.Admit(Qso("QQ1AAA", "80", "CW", "MW"));
  ASSERT_TRUE(table.RemoveFirst("QQ1AAA", ContestMode::kCw, "80"));
  score = ScoreLog(table);
  ASSERT_EQ(score.bands.size(), 1u);  // the band stays, with nothing in it
  EXPECT_EQ(score.bands[0].qsos, 0);
  EXPECT_EQ(score.bands[0].new_codes, 0);
  EXPECT_EQ(score.qsos_total, 0);
}

TEST(ScoringTest, BandsAddedAfterScoringFollowTheSortedList) {
  QsoTable table;
  table.Admit(Qso("QQ1AAA", "10", "CW", "MW"));
  table.Admit(Qso("QQ1AAA", "80", "CW", "MW"));
  table.SetBandOrder(ScoreLog(table).band_order);
  table.Admit(Qso("QQ1AAA", "40", "CW", "MW"));
  std::vector<std::string> list;
  for (uint32_t id : table.band_list()) list.push_back(table.band_text(id));
  EXPECT_EQ(list, (std::vector<std::string>{"80", "10", "40"}));
  EXPECT_EQ(ScoreLog(table).bands[1].band, "40");
}

}  // namespace
}  // namespace stats
