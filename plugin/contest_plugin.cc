// The scoring pass: admission, removal, the call check and the result.
#include "plugin/contest_plugin.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cabrillo/cabrillo_writer.h"
#include "contest/contest_rules.h"
#include "contest/result_summary.h"
#include "contest/scoring.h"

namespace stats {
namespace {

// Holds `*flag` true for as long as it lives, also when an exception
// leaves the scope.
class FlagRaised {
 public:
  explicit FlagRaised(bool* flag) : flag_(flag) { *flag_ = true; }
  ~FlagRaised() { *flag_ = false; }
  FlagRaised(const FlagRaised&) = delete;
  FlagRaised& operator=(const FlagRaised&) = delete;

 private:
  bool* flag_;
};

}  // namespace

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
    const FlagRaised dialog_open(&in_header_dialog_);
    header_confirmed_ = EditCabrilloHeader(platform_, header_dialog_, &settings_,
                                           my_call);
  }
  return 1;
}

int ContestPlugin::AddData(const QsoArguments& qso) {
  switch (AdmissionOf(qso.contest_mode, qso.record.exch_sent,
                      qso.record.exch_rcvd)) {
    case Admission::kNoContestMode:
      report_.Write(qso, kReasonNoContestMode);
      return kRefused;
    case Admission::kNoExchange:
      report_.Write(qso, kReasonNoExchange);
      return kRefused;
    case Admission::kAdmitted:
      break;
  }
  table_.Admit(qso.record);
  return kAccepted;
}

int ContestPlugin::RemoveData(const QsoArguments& qso) {
  const QsoRecordView& r = qso.record;
  if (r.exch_rcvd.empty() || r.exch_sent.empty()) return 0;
  // A QSO in another mode was never admitted, so there is nothing to find.
  if (qso.contest_mode) table_.RemoveFirst(r.call, r.mode, r.band);
  return 1;
}

const char* ContestPlugin::GetResult(int32_t* score_out) {
  const LogScore score = ScoreLog(table_);
  // The sorted band list stays sorted: bands of later QSOs go behind it.
  table_.SetBandOrder(score.band_order);
  BuildResultText(score, &result_text_);
  claimed_score_ = score.score();
  int32_t handed_back = claimed_score_;
  StoreClaimedScore(platform_, claimed_score_);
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
  const FlagRaised exporting(&in_export_);
  CabrilloExportResult result;
  try {
    // Every stored record in order, collected afresh at each export; the
    // lines live only for the write, so a big log does not keep its whole
    // text in memory until the next one.
    std::vector<std::string> qso_lines;
    qso_lines.reserve(table_.size());
    table_.ForEach([&](const StoredQso& stored) {
      AddCabrilloQso(&qso_lines, settings_, stored.record);
    });
    result = WriteCabrilloLog(platform_, settings_, qso_lines, claimed_score_);
  } catch (const std::bad_alloc&) {
    result.path = CabrilloLogPath(settings_);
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
  ContestMode contest_mode;
  if (table_.size() == 0 || !ParseContestMode(mode, &contest_mode)) {
    return kCallClear;
  }
  if (!table_.HasQsoInHour(call, band, contest_mode,
                           platform_->CurrentUtcHour())) {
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
