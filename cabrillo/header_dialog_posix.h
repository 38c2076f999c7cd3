// The header dialog of the native build, where there are no windows.
#ifndef STATS_CABRILLO_HEADER_DIALOG_POSIX_H_
#define STATS_CABRILLO_HEADER_DIALOG_POSIX_H_

#include <functional>
#include <utility>

#include "cabrillo/header_dialog.h"

namespace stats {

// Answered by a responder in place of an operator; without one it cancels,
// so a native pass never writes a log nobody confirmed.
class AnsweredHeaderDialog : public HeaderDialog {
 public:
  using Responder = std::function<DialogResult(HeaderDialogFields*)>;

  DialogResult Run(HeaderDialogFields* fields) override {
    return responder_ ? responder_(fields) : DialogResult::kCancel;
  }
  void set_responder(Responder responder) {
    responder_ = std::move(responder);
  }

 private:
  Responder responder_;
};

}  // namespace stats

#endif  // STATS_CABRILLO_HEADER_DIALOG_POSIX_H_
