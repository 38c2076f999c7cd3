// Scoring: the padded band order and the per-band tallies.
#include "contest/scoring.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace stats {
namespace {

constexpr size_t kBandPadWidth = 20;

// Byte `i` of the text as padded with leading "0" to kBandPadWidth.
unsigned char PaddedByte(std::string_view text, size_t pad, size_t i) {
  return i < pad ? '0' : static_cast<unsigned char>(text[i - pad]);
}

// <0, 0 or >0 as the padded copies of a and b compare.
int ComparePadded(std::string_view a, std::string_view b) {
  const size_t pad_a = a.size() < kBandPadWidth ? kBandPadWidth - a.size() : 0;
  const size_t pad_b = b.size() < kBandPadWidth ? kBandPadWidth - b.size() : 0;
  const size_t len_a = a.size() + pad_a;
  const size_t len_b = b.size() + pad_b;
  const size_t common = std::min(len_a, len_b);
  for (size_t i = 0; i < common; ++i) {
    const unsigned char ca = PaddedByte(a, pad_a, i);
    const unsigned char cb = PaddedByte(b, pad_b, i);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return len_a < len_b ? -1 : (len_a > len_b ? 1 : 0);
}

}  // namespace

std::vector<uint32_t> OrderBandList(
    std::vector<uint32_t> list,
    const std::function<std::string_view(uint32_t)>& text) {
  auto higher = [&](uint32_t a, uint32_t b) {
    return ComparePadded(text(a), text(b)) > 0;
  };
  // Without ties the descending order is unique, and any sort finds the
  // exchange sort's result in O(n log n).
  std::vector<uint32_t> sorted = list;
  std::stable_sort(sorted.begin(), sorted.end(), higher);
  bool tied = false;
  for (size_t i = 1; i < sorted.size() && !tied; ++i) {
    tied = ComparePadded(text(sorted[i - 1]), text(sorted[i])) == 0;
  }
  if (!tied) return sorted;
  // Equal padded texts: where they land depends on the swaps themselves, so
  // run the exchange sort as it stands. Only texts that differ in leading
  // zeros tie, which a real log does not have.
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (ComparePadded(text(list[i]), text(list[j])) < 0) {
        std::swap(list[i], list[j]);
      }
    }
  }
  return list;
}

std::vector<uint32_t> OrderedBands(const QsoTable& table) {
  return OrderBandList(table.band_list(), [&](uint32_t id) {
    return std::string_view(table.band_text(id));
  });
}

LogScore ScoreLog(const QsoTable& table) {
  LogScore score;
  score.band_order = OrderedBands(table);
  const size_t band_count = table.band_count();
  score.qsos_total = static_cast<int32_t>(table.size());
  std::vector<BandTally> by_id(band_count);

  // Group the scored records' multipliers by band (a counting sort), then
  // count each band's distinct ones with a stamp per multiplier.
  std::vector<uint32_t> start(band_count + 1, 0);
  table.ForEach([&](const StoredQso& qso) {
    if (qso.record.call.empty()) return;
    BandTally& tally = by_id[qso.band_id];
    ++tally.qsos;
    CountInModeColumn(qso.record.mode, &tally);
    if (qso.mult_id != QsoTable::kNoMult) ++start[qso.band_id + 1];
  });
  for (size_t b = 0; b < band_count; ++b) start[b + 1] += start[b];
  std::vector<uint32_t> mults(start[band_count]);
  std::vector<uint32_t> fill(start.begin(), start.end() - 1);
  table.ForEach([&](const StoredQso& qso) {
    if (qso.record.call.empty() || qso.mult_id == QsoTable::kNoMult) return;
    mults[fill[qso.band_id]++] = qso.mult_id;
  });
  std::vector<uint32_t> seen_in_band(table.mult_count(), UINT32_MAX);
  for (uint32_t b = 0; b < band_count; ++b) {
    for (uint32_t i = start[b]; i < start[b + 1]; ++i) {
      if (seen_in_band[mults[i]] != b) {
        seen_in_band[mults[i]] = b;
        ++by_id[b].new_codes;
      }
    }
  }

  score.bands.reserve(score.band_order.size());
  for (uint32_t band_id : score.band_order) {
    BandTally tally = by_id[band_id];
    tally.band = table.band_text(band_id);
    tally.points = BandPoints(tally.qsos, tally.new_codes);
    score.points_total += tally.points;
    score.new_total += tally.new_codes;
    score.bpsk63_total += tally.bpsk63;
    score.cw_total += tally.cw;
    score.ssb_total += tally.ssb;
    score.bands.push_back(std::move(tally));
  }
  return score;
}

}  // namespace stats
