// The Cabrillo 3.0 log: QSO lines, header and the file itself.
#ifndef STATS_CABRILLO_CABRILLO_WRITER_H_
#define STATS_CABRILLO_CABRILLO_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cabrillo/cabrillo_format.h"
#include "cabrillo/station_settings.h"
#include "platform/platform.h"
#include "contest/contest_rules.h"
#include "contest/date_time.h"
#include "contest/qso_record.h"

namespace stats {

inline constexpr char kCabrilloExtraHeaderPath[] = "cabrillo.ini";

// Formats one QSO line (ending in CR LF) with `own_call` in its own-call
// column and appends it to `qso_lines`.
void AddCabrilloQso(std::vector<std::string>* qso_lines,
                    std::string_view own_call, std::string_view call,
                    int32_t freq_khz, std::string_view mode_code,
                    const DateTime& time, std::string_view rst_sent,
                    std::string_view exch_sent, std::string_view rst_rcvd,
                    std::string_view exch_rcvd);

// The QSO line of a stored record, from `settings.callsign`.
void AddCabrilloQso(std::vector<std::string>* qso_lines,
                    const StationSettings& settings, const QsoRecord& qso);

// `file_base` + ".cbr": the log's name in the host's current folder.
std::string CabrilloLogPath(const StationSettings& settings);

// How an export ended: the file it was to write and why it could not.
struct CabrilloExportResult {
  std::string path;  // `file_base` + ".cbr"
  FileError error = FileError::kNone;

  bool written() const { return error == FileError::kNone; }
};

// Writes `file_base`.cbr: header, the bytes of "cabrillo.ini" when it can
// be read (with CR LF added when they do not end in a line end), the
// `qso_lines` and "END-OF-LOG:". The file is written beside the target under a
// temporary name of the same length and then moved over it, so a failed
// write leaves an earlier log untouched and no partial file.
CabrilloExportResult WriteCabrilloLog(
    Platform* platform, const StationSettings& settings,
    const std::vector<std::string>& qso_lines, int32_t claimed_score);

// What the operator is told when the log could not be written: the file
// and the reason in plain words.
std::string CabrilloFailureMessage(const CabrilloExportResult& result);

}  // namespace stats

#endif  // STATS_CABRILLO_CABRILLO_WRITER_H_
