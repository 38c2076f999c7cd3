// Reading GetResult0's summary text back and checking that it adds up,
// whatever the QSOs were.
#ifndef STATS_FUZZ_SUMMARY_CHECK_H_
#define STATS_FUZZ_SUMMARY_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stats {
namespace fuzz {

inline constexpr char kSummaryHead[] =
    "\t\t\tTARVOK MELINDRASTU\r\n\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n";

// Reads the band rows (labels in `bands` order), the total row and the
// score from the summary and checks that they add up: every band's points
// are its QSOs plus three per new code, the rows sum to the total row, the
// score is the points total, and the value handed back is the score, or -1
// when the log was `exported`.
void CheckSummaryAddsUp(std::string_view text,
                        const std::vector<std::string>& bands,
                        size_t table_size, int32_t handed_back, bool exported);

}  // namespace fuzz
}  // namespace stats

#endif  // STATS_FUZZ_SUMMARY_CHECK_H_
