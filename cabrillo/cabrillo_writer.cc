// Placeholder until the Cabrillo writer lands.
#include "cabrillo/cabrillo_writer.h"

namespace stats {

std::string_view CabrilloModeCode(std::string_view) { return "??"; }
void AddCabrilloQso(StationSettings*, std::string_view, int32_t,
                    std::string_view, const DateTime&, std::string_view,
                    std::string_view, std::string_view, std::string_view) {}
void WriteCabrilloLog(Platform*, const StationSettings&, int32_t) {}
void ExportCabrilloLog(Platform*, const QsoTable&, StationSettings*,
                       int32_t) {}

}  // namespace stats
