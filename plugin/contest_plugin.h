// The plug-in's whole state and the work behind each exported function.
#ifndef STATS_PLUGIN_CONTEST_PLUGIN_H_
#define STATS_PLUGIN_CONTEST_PLUGIN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "cabrillo/header_dialog.h"
#include "cabrillo/station_settings.h"
#include "contest/qso_arguments.h"
#include "contest/qso_table.h"
#include "contest/rejected_report.h"
#include "platform/platform.h"

namespace stats {

inline constexpr char kModePanelCommand[] = ".\\Plugins\\Modepad.exe";
inline constexpr char kSetupMessage[] = "No additional setup for this contest";
// The host does not say how big the warning buffer of CheckCall0 is; the
// warning is cut to this size, its terminating NUL included.
inline constexpr size_t kCallWarningBufferSize = 256;
inline constexpr char kCallWarningHead[] = "QSO c ";
// " В ОДНОМ И ТОМ ЖЕ ТУРЕ ПРОВОДИТЬ НЕЛЬЗЯ !!!" in code page 1251.
inline constexpr char kCallWarningTail[] =
    " \xC2 \xCE\xC4\xCD\xCE\xCC \xC8 \xD2\xCE\xCC \xC6\xC5 \xD2\xD3\xD0\xC5"
    " \xCF\xD0\xCE\xC2\xCE\xC4\xC8\xD2\xDC \xCD\xC5\xCB\xDC\xC7\xDF !!!";

// Results of the pass-control functions, as the host reads them.
inline constexpr int kAccepted = 1;
inline constexpr int kRefused = 0;
inline constexpr int kCallClear = 1;
inline constexpr int kCallWarned = 4;

// A scoring pass: ResetStats, AddData for every QSO (RemoveData for a
// deleted one), GetResult. CheckCall may come at any time. Calls come from
// one thread, one at a time.
class ContestPlugin {
 public:
  // `header_dialog` is shown when a pass asks for the Cabrillo log.
  ContestPlugin(Platform* platform, HeaderDialog* header_dialog)
      : platform_(platform), header_dialog_(header_dialog), report_(platform) {}
  ContestPlugin(const ContestPlugin&) = delete;
  ContestPlugin& operator=(const ContestPlugin&) = delete;

  // Starts a pass: the mode panel (once per process), an empty table, a new
  // report and, when `cabrillo_requested` is non-zero, the header dialog
  // (not a second one when the host calls in while it is open). Returns 1.
  int ResetStats(std::string_view my_call, int cabrillo_requested);

  // Returns kAccepted (stored, or an equal QSO already stored) or kRefused
  // (reported in "err.txt").
  int AddData(const QsoArguments& qso);

  // Returns 0 when an exchange is empty, else 1, whether or not a QSO was
  // removed.
  int RemoveData(const QsoArguments& qso);

  // Scores the table, rebuilds the summary text and returns it; the text
  // stays valid until the next call. `*score_out` receives the score, or -1
  // when this call wrote the Cabrillo log. A log that was due but could not
  // be written is named with its reason in a message to the operator, and
  // the score is handed back. A call made while the header dialog or that
  // message is open writes no log. `score_out` may be null.
  const char* GetResult(int32_t* score_out);

  // Returns kCallWarned and writes the warning (cut to
  // kCallWarningBufferSize bytes with its NUL) into `warning` when a QSO
  // with this call, band and mode was logged in the current UTC hour;
  // otherwise kCallClear, leaving `warning` untouched. `warning` may be
  // null, in which case nothing is written.
  int CheckCall(std::string_view call, std::string_view mode,
                std::string_view band, char* warning);

  const QsoTable& table() const { return table_; }
  const StationSettings& station_settings() const { return settings_; }
  int32_t claimed_score() const { return claimed_score_; }

 private:
  // Writes the Cabrillo log; false (after telling the operator) when it
  // could not be written.
  bool ExportLog();

  Platform* platform_;
  HeaderDialog* header_dialog_;
  bool panel_started_ = false;
  int32_t cabrillo_requested_ = 0;
  int32_t header_confirmed_ = 0;
  bool in_header_dialog_ = false;
  bool in_export_ = false;
  QsoTable table_;
  RejectedReport report_;
  StationSettings settings_;
  std::string result_text_;
  int32_t claimed_score_ = 0;
};

}  // namespace stats

#endif  // STATS_PLUGIN_CONTEST_PLUGIN_H_
