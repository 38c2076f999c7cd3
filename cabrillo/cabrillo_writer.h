// The Cabrillo 3.0 log: QSO lines, header and the file itself.
#ifndef STATS_CABRILLO_CABRILLO_WRITER_H_
#define STATS_CABRILLO_CABRILLO_WRITER_H_

#include <cstdint>
#include <string>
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

// How an export ended: the file it was to write and why it could not.
struct CabrilloExportResult {
  std::string path;  // `file_base` + ".cbr"
  FileError error = FileError::kNone;

  bool written() const { return error == FileError::kNone; }
};

// Writes `file_base`.cbr: header, the bytes of "cabrillo.ini" when it can
// be read (with CR LF added when they do not end in a line end), the QSO
// lines and "END-OF-LOG:". The file is written beside the target under a
// temporary name of the same length and then moved over it, so a failed
// write leaves an earlier log untouched and no partial file.
CabrilloExportResult WriteCabrilloLog(Platform* platform,
                                      const StationSettings& settings,
                                      int32_t claimed_score);

// The export step of a confirmed pass: the QSO lines are collected afresh
// from every stored record, the file is written, and the lines are
// released, whether or not the file could be written. Throws
// std::bad_alloc when the lines do not fit in memory (they are released
// then too).
CabrilloExportResult ExportCabrilloLog(Platform* platform,
                                       const QsoTable& table,
                                       StationSettings* settings,
                                       int32_t claimed_score);

// What the operator is told when the log could not be written: the file
// and the reason in plain words.
std::string CabrilloFailureMessage(const CabrilloExportResult& result);

}  // namespace stats

#endif  // STATS_CABRILLO_CABRILLO_WRITER_H_
