// Tests of running two pieces of work at once.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <vector>

namespace stats {
namespace {

TEST(RunBothTest, BothHaveRunAndWrittenWhenItReturns) {
  std::vector<int> first(100000), second(100000);
  RunBoth([&] { for (size_t i = 0; i < first.size(); ++i) first[i] = 1; },
          [&] { for (size_t i = 0; i < second.size(); ++i) second[i] = 2; });
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i], 1) << i;
    ASSERT_EQ(second[i], 2) << i;
  }
}

}  // namespace
}  // namespace stats
