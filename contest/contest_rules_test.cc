// Tests of the district codes and the contest modes.
#include "contest/contest_rules.h"

#include <string>

#include <gtest/gtest.h>

namespace stats {
namespace {

TEST(ContestRulesTest, ExchangeValidity) {
  struct Case {
    std::string exchange;
    bool valid;
  };
  const Case cases[] = {
      {"MW", true},  {"JR", true},  {"ZR", true},  // first, last, middle
      {"mw", false},                               // case matters
      {"Mw", false},  {"M", false},  {"MWX", false},  // length first
      {"", false},    {"UA", false},                   // not in the table
      {" MW", false}, {"M W", false}, {"MW ", false},  // nothing trimmed
      {std::string("M\0", 2), false},
      {"\xCC\xC2", false},  // "МВ" in Cyrillic letters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("exchange \"" + c.exchange + "\"");
    EXPECT_EQ(IsValidExchange(c.exchange), c.valid);
  }
}

TEST(ContestRulesTest, EveryDistrictCodeIsValid) {
  EXPECT_EQ(kDistrictCodes.size(), 35u);
  for (std::string_view code : kDistrictCodes) EXPECT_TRUE(IsValidExchange(code));
}

TEST(ContestRulesTest, ModeNames) {
  ContestMode mode;
  ASSERT_TRUE(ParseContestMode("BPSK62", &mode));
  EXPECT_EQ(mode, ContestMode::kBpsk62);
  for (const char* name : {"cw", "RTTY", "BPSK31", "CW ", "", "PSK63"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ParseContestMode(name, &mode));
  }
}

}  // namespace
}  // namespace stats
