// The amateur bands by frequency, named as the host names them: the one
// band plan of the contest's programs.
#ifndef STATS_CONTEST_BAND_PLAN_H_
#define STATS_CONTEST_BAND_PLAN_H_

#include <cstdint>
#include <string_view>

namespace stats {

// The host's band text of a frequency inside one of the ADIF band ranges
// ("80" for 3512 kHz, "70cm" for 432100 kHz), or an empty view outside
// them. The views point into a static table.
std::string_view BandOfKhz(int64_t khz);
// The same for a frequency in Hz (3500000 to 4000000 is "80", both edges
// included).
std::string_view BandOfHz(uint32_t hz);

// The plan's own view of `band` when it is one of the host's band texts of
// the plan ("80", "2", "70cm"; exact bytes), else an empty view.
std::string_view PlanBand(std::string_view band);

}  // namespace stats

#endif  // STATS_CONTEST_BAND_PLAN_H_
