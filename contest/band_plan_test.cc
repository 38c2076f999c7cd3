// Tests of the band plan: frequencies to the host's band texts.
#include "contest/band_plan.h"

#include <string>

#include "gtest/gtest.h"

namespace stats {
namespace {

TEST(BandPlanTest, FrequenciesNameTheHostsBands) {
  struct Case {
    int64_t khz;
    const char* band;
  };
  const Case kCases[] = {
      {1838, "160"},   {3512, "80"},       {3500, "80"},  // lower edge
      {4000, "80"},    {7300, "40"},                      // upper edges
      {28000, "10"},   {50100, "6"},       {144300, "2"},
      {432100, "70cm"}, {1296000, "23cm"},
      {3499, ""},      {4500, ""},         {0, ""},  {-3512, ""},  // none
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.khz);
    EXPECT_EQ(BandOfKhz(c.khz), c.band);
    if (c.khz >= 0) {
      EXPECT_EQ(BandOfHz(static_cast<uint32_t>(c.khz * 1000)), c.band);
    }
  }
  // In Hz the upper edge is the whole kHz itself.
  EXPECT_EQ(BandOfHz(3512999), "80");
  EXPECT_EQ(BandOfHz(4000000), "80");
  EXPECT_EQ(BandOfHz(4000001), "");
}

TEST(BandPlanTest, PlanBandKnowsOnlyTheHostsTexts) {
  EXPECT_EQ(PlanBand("80"), "80");
  EXPECT_EQ(PlanBand("70cm"), "70cm");
  EXPECT_EQ(PlanBand("80m"), "");
  EXPECT_EQ(PlanBand("080"), "");
  EXPECT_EQ(PlanBand(""), "");
}

}  // namespace
}  // namespace stats
