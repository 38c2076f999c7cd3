// The Cabrillo 3.0 log: QSO lines, header and the file itself.
#ifndef STATS_CABRILLO_CABRILLO_WRITER_H_
#define STATS_CABRILLO_CABRILLO_WRITER_H_

#include <cstdint>
#include <string_view>

#include "cabrillo/station_settings.h"
#include "platform/platform.h"
#include "contest/date_time.h"
#include "contest/qso_table.h"

namespace stats {

inline constexpr char kCabrilloExtraHeaderPath[] = "cabrillo.ini";

// "CW", "PM" (BPSK63 and BPSK62), "PH" (SSB), "??" for anything else.
std::string_view CabrilloModeCode(std::string_view mode);

// Formats one QSO line (ending in CR LF) and appends it to `qso_lines`.
void AddCabrilloQso(StationSettings* settings, std::string_view call,
                    int32_t freq_khz, std::string_view mode_code,
                    const DateTime& time, std::string_view rst_sent,
                    std::string_view exch_sent, std::string_view rst_rcvd,
                    std::string_view exch_rcvd);

// Writes `file_base`.cbr: header, the bytes of "cabrillo.ini" when it can
// be read, the QSO lines and "END-OF-LOG:". The file is written beside the
// target under a temporary name and then moved over it, so a failed write
// leaves an earlier log untouched and no partial file.
void WriteCabrilloLog(Platform* platform, const StationSettings& settings,
                      int32_t claimed_score);

// The export step of a confirmed pass: the QSO lines are collected afresh
// from every stored record, then the file is written.
void ExportCabrilloLog(Platform* platform, const QsoTable& table,
                       StationSettings* settings, int32_t claimed_score);

}  // namespace stats

#endif  // STATS_CABRILLO_CABRILLO_WRITER_H_
