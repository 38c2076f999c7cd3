// Tests of the QSO table: admission, duplicates, removal, the band list and
// the tour lookup, against the plain model of the contest.
#include "contest/qso_table.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/plain_contest.h"

namespace stats {
namespace {

// Builds a record whose texts other than call and band are fixed, with a valid time of
// `day_count`. Two calls with equal arguments therefore give equal records, and each test varies
// only what it passes in.
QsoRecord Qso(std::string call, std::string band, ContestMode mode,
              double day_count = 40971.5) {
  QsoRecord r;
  r.call = std::move(call);
  r.band = std::move(band);
  r.mode = mode;
  r.rst_sent = "599";
  r.rst_rcvd = "599";
  r.exch_sent = "MA";
  r.exch_rcvd = "TW";
  r.mult = "TW";
  r.freq_khz = 3512;
  r.time = DateTime{day_count, kDateTimeValid};
  return r;
}

// Maps the table's band ids to their texts in list order, so tests compare the band list by text
// and never depend on id values.
std::vector<std::string> Bands(const QsoTable& table) {
  std::vector<std::string> bands;
  for (uint32_t id : table.band_list()) bands.push_back(table.band_text(id));
  return bands;
}

TEST(QsoTableTest, EqualRecordsAreStoredOnce) {
  QsoTable table;
  table.Admit(Qso("QQ1AAA", "80", ContestMode::kCw));
  table.Admit(Qso("QQ1AAA", "80", ContestMode::kCw));
  // The second Admit of an identical record adds nothing, so the table holds one QSO.
  EXPECT_EQ(table.size(), 1u);

  // 0.0 and -0.0 are the same moment.
  table.Admit(Qso("QQ2BBB", "40", ContestMode::kSsb, 0.0));
  // The size reaches only 2, so the table compares times by numeric value. A bitwise compare of
  // the double would keep this record as a third QSO.
  table.Admit(Qso("QQ2BBB", "40", ContestMode::kSsb, -0.0));
  EXPECT_EQ(table.size(), 2u);
}

// The nine texts, the mode, the frequency and both halves of the time: a
// new field of the record needs its row here.
static_assert(kRecordTexts<QsoRecord>.size() == 9);

// Each row changes exactly one field of a base record. The table must then hold two QSOs, and
// admitting both again must still leave two. This checks that equality neither ignores a field nor
// fails to match a record with itself.
TEST(QsoTableTest, AnyOneFieldThatDiffersMakesAQsoOfItsOwn) {
  const struct {
    const char* what;
    void (*change)(QsoRecord*);
  } kFields[] = {
      {"call", [](QsoRecord* r) { r->call = "QQ1AAB"; }},
      {"prefix", [](QsoRecord* r) { r->prefix = "QQ2"; }},
      {"extra", [](QsoRecord* r) { r->extra = "y"; }},
      {"band", [](QsoRecord* r) { r->band = "40"; }},
      {"mode", [](QsoRecord* r) { r->mode = ContestMode::kCw; }},
      // The host's BPSK62 is a mode text of its own, though it scores as
      // BPSK63.
      {"mode BPSK62", [](QsoRecord* r) { r->mode = ContestMode::kBpsk62; }},
      {"rst_rcvd", [](QsoRecord* r) { r->rst_rcvd = "589"; }},
      {"rst_sent", [](QsoRecord* r) { r->rst_sent = "579"; }},
      {"exch_rcvd", [](QsoRecord* r) { r->exch_rcvd = "MW"; }},
      {"exch_sent", [](QsoRecord* r) { r->exch_sent = "PW"; }},
      {"mult", [](QsoRecord* r) { r->mult = "MW"; }},
      {"freq_khz", [](QsoRecord* r) { r->freq_khz = 3513; }},
      {"time, one second later",
       [](QsoRecord* r) { r->time.day_count += 1.0 / 86400; }},
      {"time status invalid",
       [](QsoRecord* r) { r->time.status = kDateTimeInvalid; }},
      {"time status null",
       [](QsoRecord* r) { r->time.status = kDateTimeNull; }},
      // The same bytes in a row, split otherwise between two fields.
      {"text moved from call to prefix",
       [](QsoRecord* r) {
         // Call plus prefix still reads QQ1AAAQQ1, as in the base. Equality must therefore keep
         // the fields apart instead of joining their bytes.
         r->call = "QQ1AA";
         r->prefix = "AQQ1";
       }},
      {"text moved from exch_rcvd to exch_sent",
       [](QsoRecord* r) {
         // T followed by WMA gives the same bytes TWMA as the base's TW followed by MA, so only
         // the split between the two fields differs.
         r->exch_rcvd = "T";
         r->exch_sent = "WMA";
       }},
  };
  // Every text filled, so that no change is only empty against filled.
  QsoRecord base = Qso("QQ1AAA", "80", ContestMode::kBpsk63);
  base.prefix = "QQ1";
  base.extra = "x";
  for (const auto& f : kFields) {
    SCOPED_TRACE(f.what);
    QsoRecord other = base;
    // Only the copy is changed, so `base` stays the same reference record for every row.
    f.change(&other);
    QsoTable table;
    table.Admit(base);
    table.Admit(other);
    EXPECT_EQ(table.size(), 2u);
    // Each of the two is still found equal to itself.
    table.Admit(other);
    table.Admit(base);
    EXPECT_EQ(table.size(), 2u);
  }
}

// Two of the four QSOs are QQ1AAA in CW on 80. RemoveFirst must match call, mode and band exactly
// and take the first of the matches admitted, which here is also the earliest in time.
TEST(QsoTableTest, RemovalTakesTheEarliestOfCallModeAndBand) {
  QsoTable table;
  table.Admit(Qso("QQ1AAA", "80", ContestMode::kCw, 40971.10));
  table.Admit(Qso("QQ2BBB", "80", ContestMode::kCw, 40971.15));
  table.Admit(Qso("QQ1AAA", "80", ContestMode::kCw, 40971.20));
  table.Admit(Qso("QQ1AAA", "80", ContestMode::kSsb, 40971.25));

  EXPECT_FALSE(table.RemoveFirst("QQ1AAA", ContestMode::kCw, "40"));   // other band
  EXPECT_FALSE(table.RemoveFirst("qq1aaa", ContestMode::kCw, "80"));   // case matters
  ASSERT_TRUE(table.RemoveFirst("QQ1AAA", ContestMode::kCw, "80"));
  // Records lists the survivors in admission order: QQ2BBB, then the later CW QSO of QQ1AAA, then
  // its SSB QSO.
  std::vector<QsoRecord> left = table.Records();
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].call, "QQ2BBB");
  EXPECT_EQ(left[1].time.day_count, 40971.20);  // the later one stays, in order
  EXPECT_EQ(left[2].mode, ContestMode::kSsb);

  // The second removal takes the remaining CW QSO on 80. The third finds no match and returns
  // false, which leaves QQ2BBB and the SSB QSO.
  ASSERT_TRUE(table.RemoveFirst("QQ1AAA", ContestMode::kCw, "80"));
  EXPECT_FALSE(table.RemoveFirst("QQ1AAA", ContestMode::kCw, "80"));
  EXPECT_EQ(table.size(), 2u);

  // A removed QSO may be admitted again.
  table.Admit(Qso("QQ1AAA", "80", ContestMode::kCw, 40971.10));
  EXPECT_EQ(table.size(), 3u);
  // Although it has the earliest time, the readmitted QSO comes last, so Records follows admission
  // order, not time.
  EXPECT_EQ(table.Records().back().time.day_count, 40971.10);
}

TEST(QsoTableTest, BandListKeepsFirstAppearanceAndOutlivesRemoval) {
  QsoTable table;
  table.Admit(Qso("QQ1AAA", "80", ContestMode::kCw));
  table.Admit(Qso("QQ2BBB", "40", ContestMode::kCw));
  table.Admit(Qso("QQ3CCC", "80", ContestMode::kCw));
  table.Admit(Qso("QQ4DDD", "80m", ContestMode::kBpsk62));  // 80 and 80m are two bands
  // Each distinct band text appears once, in the order first seen. The second 80 adds nothing, and
  // 80m is a text of its own.
  EXPECT_EQ(Bands(table), (std::vector<std::string>{"80", "40", "80m"}));

  ASSERT_TRUE(table.RemoveFirst("QQ2BBB", ContestMode::kCw, "40"));
  // Removing the only QSO on 40 leaves 40 in the band list.
  EXPECT_EQ(Bands(table), (std::vector<std::string>{"80", "40", "80m"}));

  // Clear empties the records and the band list alike, so the hour lookup afterwards finds
  // nothing.
  table.Clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_TRUE(table.band_list().empty());
  EXPECT_FALSE(table.HasQsoInHour("QQ1AAA", "80", ContestMode::kCw, 12));
}

TEST(QsoTableTest, TourLookupByCallBandModeAndHour) {
  QsoTable table;
  const double day = 40971;
  table.Admit(Qso("QQ1AAA", "20", ContestMode::kCw, day + 14.5 / 24));    // 14:30
  // Minus 0.4 s from 14:00 is 13:59:59.6. The expectations below place this QSO in hour 14, not
  // 13, so the hour is not the floor of the raw time.
  table.Admit(Qso("QQ2BBB", "20", ContestMode::kCw, day + (14 * 3600 - 0.4) / 86400));
  QsoRecord invalid = Qso("QQ3CCC", "20", ContestMode::kCw, day + 14.5 / 24);
  invalid.time.status = kDateTimeInvalid;
  // This record has QQ1AAA's moment but an invalid status. It is stored, yet it matches no hour at
  // all, as the loop below checks.
  table.Admit(invalid);

  EXPECT_TRUE(table.HasQsoInHour("QQ1AAA", "20", ContestMode::kCw, 14));
  EXPECT_FALSE(table.HasQsoInHour("QQ1AAA", "20", ContestMode::kCw, 13));
  EXPECT_FALSE(table.HasQsoInHour("QQ1AAA", "20", ContestMode::kSsb, 14));
  EXPECT_FALSE(table.HasQsoInHour("QQ1AAA", "40", ContestMode::kCw, 14));
  EXPECT_TRUE(table.HasQsoInHour("QQ2BBB", "20", ContestMode::kCw, 14));  // 13:59:59.6
  EXPECT_FALSE(table.HasQsoInHour("QQ2BBB", "20", ContestMode::kCw, 13));
  for (int hour = 0; hour < 24; ++hour) {
    EXPECT_FALSE(table.HasQsoInHour("QQ3CCC", "20", ContestMode::kCw, hour));
  }
  // Hours outside 0 to 23 simply match nothing.
  EXPECT_FALSE(table.HasQsoInHour("QQ1AAA", "20", ContestMode::kCw, -1));
  EXPECT_FALSE(table.HasQsoInHour("QQ1AAA", "20", ContestMode::kCw, 24));

  ASSERT_TRUE(table.RemoveFirst("QQ1AAA", ContestMode::kCw, "20"));
  // Removal also takes the QSO out of the hour lookup.
  EXPECT_FALSE(table.HasQsoInHour("QQ1AAA", "20", ContestMode::kCw, 14));
}

TEST(QsoTableTest, TextsAreCopiedWhole) {
  QsoTable table;
  // A call of 1 << 20 bytes, and an extra built with an explicit length of 5, must both come back
  // unchanged.
  QsoRecord big = Qso(std::string(1 << 20, 'Q'), "80", ContestMode::kCw);
  big.extra = std::string("\x80\xFF\x01 \xC2", 5);
  table.Admit(big);
  std::vector<QsoRecord> records = table.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], big);
  // The default day_count's fraction .5 is half a day, so the QSO falls in hour 12.
  EXPECT_TRUE(table.HasQsoInHour(big.call, "80", ContestMode::kCw, 12));
}

// The plain model keeps its own records; the table gets the same QSO.
QsoRecord RecordOf(const PlainQso& p) {
  QsoRecord r;
  r.call = p.call;
  r.prefix = p.prefix;
  r.extra = p.extra;
  r.band = p.band;
  ParseContestMode(p.mode, &r.mode);
  r.rst_rcvd = p.rst_rcvd;
  r.rst_sent = p.rst_sent;
  r.exch_rcvd = p.exch_rcvd;
  r.exch_sent = p.exch_sent;
  r.mult = p.mult;
  r.freq_khz = p.freq_khz;
  r.time = p.time;
  return r;
}

// The fixed seed replays the same 30 passes of 400 steps. About one step in four removes and the
// rest admit. After every step, an hour lookup on that step's key must agree with the plain model.
TEST(QsoTableTest, MatchesThePlainModelOverRandomPasses) {
  std::mt19937 random(20261213);
  // The empty call and the lower-case twin of QQ1AAA exercise empty calls and case-exact matching.
  // "080" is a band text of its own beside "80".
  const char* calls[] = {"QQ1AAA", "QQ2BBB", "QQ3CCC", "", "qq1aaa"};
  const char* bands[] = {"80", "40", "080", "20"};
  const char* modes[] = {"CW", "SSB", "BPSK63", "BPSK62"};
  const char* codes[] = {"MW", "TW", "RA"};
  for (int pass = 0; pass < 30; ++pass) {
    QsoTable table;
    PlainContest plain;
    for (int step = 0; step < 400; ++step) {
      PlainQso p;
      p.call = calls[random() % 5];
      p.band = bands[random() % 4];
      p.mode = modes[random() % 4];
      p.rst_sent = p.rst_rcvd = "599";
      p.exch_sent = "MA";
      p.exch_rcvd = p.mult = codes[random() % 3];
      p.freq_khz = 3512;
      // Times fall in hours 0 to 5 of one day, so many steps share a tour and duplicates are
      // frequent.
      p.time = DateTime{40971 + (random() % 6) / 24.0, kDateTimeValid};
      if (random() % 4 == 0) {
        ASSERT_EQ(table.RemoveFirst(p.call, RecordOf(p).mode, p.band),
                  plain.RemoveFirst(p.call, p.mode, p.band));
      } else {
        table.Admit(RecordOf(p));
        plain.Admit(p);
      }
      const int hour = static_cast<int>(random() % 24);
      ASSERT_EQ(table.HasQsoInHour(p.call, p.band, RecordOf(p).mode, hour),
                plain.HasQsoInHour(p.call, p.band, p.mode, hour));
    }
    // Once a pass ends, the stored records and the band list must equal the model's.
    ASSERT_TRUE(SameRecords(table.Records(), plain.records()));
    ASSERT_EQ(Bands(table), plain.bands());
  }
}

}  // namespace
}  // namespace stats
