// The ADIF band ranges with the host's names for them.
#include "contest/band_plan.h"

namespace stats {
namespace {

struct BandRange {
  uint32_t low_khz;
  uint32_t high_khz;
  std::string_view band;
};

constexpr BandRange kBandRanges[] = {
    {1800, 2000, "160"},          {3500, 4000, "80"},
    {5060, 5450, "60"},           {7000, 7300, "40"},
    {10100, 10150, "30"},         {14000, 14350, "20"},
    {18068, 18168, "17"},         {21000, 21450, "15"},
    {24890, 24990, "12"},         {28000, 29700, "10"},
    {50000, 54000, "6"},          {70000, 71000, "4"},
    {144000, 148000, "2"},        {222000, 225000, "1.25"},
    {420000, 450000, "70cm"},     {902000, 928000, "33cm"},
    {1240000, 1300000, "23cm"},
};

}  // namespace

std::string_view BandOfKhz(int64_t khz) {
  for (const BandRange& range : kBandRanges) {
    if (khz >= range.low_khz && khz <= range.high_khz) return range.band;
  }
  return {};
}

std::string_view BandOfHz(uint32_t hz) {
  // The upper edge is a whole kHz: 4000000 Hz is on 80 m, 4000001 is not.
  for (const BandRange& range : kBandRanges) {
    if (hz >= uint64_t{range.low_khz} * 1000 &&
        hz <= uint64_t{range.high_khz} * 1000) {
      return range.band;
    }
  }
  return {};
}

std::string_view PlanBand(std::string_view band) {
  for (const BandRange& range : kBandRanges) {
    if (range.band == band) return range.band;
  }
  return {};
}

}  // namespace stats
