// The scoring pass: admission, removal, the call check and the result.
#include "plugin/contest_plugin.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cabrillo/cabrillo_writer.h"
#include "contest/contest_rules.h"
#include "contest/result_summary.h"
#include "contest/scoring.h"

namespace stats {
int ContestPlugin::ResetStats(std::string_view my_call,
                              int cabrillo_requested) {
  if (!panel_started_) {
    // Started once per process whether or not it comes up.
    panel_started_ = true;
    try {
      platform_->StartProgram(kModePanelCommand);
    } catch (const std::bad_alloc&) {
      // Not even the command line fitted; the pass goes on without a panel.
    }
  }
  table_.Clear();
  cabrillo_requested_ = cabrillo_requested;
  // The host's window stays live while the header dialog is open, and its
  // timers may call in: until this pass's OK, no earlier confirmation may
  // lead to an export.
  const bool edit = cabrillo_requested_ != 0 && !in_header_dialog_;
  if (edit) header_confirmed_ = 0;
  report_.Start(my_call);
  if (edit) {
    struct DialogOpen {
      bool* flag;
      ~DialogOpen() { *flag = false; }
    } open{&in_header_dialog_};
    in_header_dialog_ = true;
    header_confirmed_ = EditCabrilloHeader(platform_, header_dialog_, &settings_,
                                           my_call);
  }
  return 1;
}

int ContestPlugin::AddData(const HostQso& qso) {
  ContestMode mode;
  if (!ParseContestMode(qso.mode, &mode)) {
    report_.Write(qso, kReasonNoContestMode);
    return kRefused;
  }
  if (qso.exch_rcvd.empty() || qso.exch_sent.empty()) {
    report_.Write(qso, kReasonNoExchange);
    return kRefused;
  }
  QsoRecordView record;
  record.call = qso.call;
  record.prefix = qso.prefix;
  record.extra = qso.extra;
  record.band = qso.band;
  record.mode = qso.mode;
  record.rst_rcvd = qso.rst_rcvd;
  record.rst_sent = qso.rst_sent;
  record.exch_rcvd = qso.exch_rcvd;
  record.exch_sent = qso.exch_sent;
  record.mult = qso.exch_rcvd;
  record.freq_khz = static_cast<int32_t>(qso.freq_hz / 1000);
  record.time = qso.time;
  table_.Admit(record);
  return kAccepted;
}

int ContestPlugin::RemoveData(const HostQso& qso) {
  if (qso.exch_rcvd.empty() || qso.exch_sent.empty()) return 0;
  table_.RemoveFirst(qso.call, qso.mode, qso.band);
  return 1;
}

const char* ContestPlugin::GetResult(int32_t* score_out) {
  const LogScore score = ScoreLog(table_);
  // The sorted band list stays sorted: bands of later QSOs go behind it.
  table_.SetBandOrder(score.band_order);
  BuildResultText(score, &result_text_);
  claimed_score_ = score.score();
  int32_t handed_back = claimed_score_;
  platform_->WriteProfileString(kSettingsPath, kSettingsSection, "Claimed",
                                std::to_string(claimed_score_));
  // A call that comes in while the header dialog or a message of ours is
  // open never writes the log.
  if (cabrillo_requested_ != 0 && header_confirmed_ == 1 &&
      !in_header_dialog_ && !in_export_) {
    if (ExportLog()) handed_back = -1;
  }
  if (score_out != nullptr) *score_out = handed_back;
  return result_text_.c_str();
}

bool ContestPlugin::ExportLog() {
  struct Exporting {
    bool* flag;
    ~Exporting() { *flag = false; }
  } exporting{&in_export_};
  in_export_ = true;
  CabrilloExportResult result;
  try {
    result = ExportCabrilloLog(platform_, table_, &settings_, claimed_score_);
  } catch (const std::bad_alloc&) {
    result.path = settings_.file_base + ".cbr";
    result.error = FileError::kNoMemory;
  }
  if (result.written()) return true;
  // A log that was not written must not pass for one that was: the operator
  // hears of it, and the host gets the score instead of -1.
  try {
    platform_->ShowMessage(CabrilloFailureMessage(result));
  } catch (const std::bad_alloc&) {
    // Not even the message fitted; the score handed back still tells.
  }
  return false;
}

int ContestPlugin::CheckCall(std::string_view call, std::string_view mode,
                             std::string_view band, char* warning) {
  if (table_.size() == 0) return kCallClear;
  if (!table_.HasQsoInHour(call, band, mode, platform_->CurrentUtcHour())) {
    return kCallClear;
  }
  if (warning != nullptr) {
    std::string text = kCallWarningHead;
    text.append(call);
    text.append(kCallWarningTail);
    const size_t length = std::min(text.size(), kCallWarningBufferSize - 1);
    std::memcpy(warning, text.data(), length);
    warning[length] = '\0';
  }
  return kCallWarned;
}

}  // namespace stats
