// A header dialog for tests: records what the operator would have been
// shown and lets the test answer in the operator's place.
#ifndef STATS_TESTING_FAKE_HEADER_DIALOG_H_
#define STATS_TESTING_FAKE_HEADER_DIALOG_H_

#include <functional>
#include <vector>

#include "cabrillo/header_dialog.h"

namespace stats {

class FakeHeaderDialog : public HeaderDialog {
 public:
  // The operator's part: may change the fields, as typing would, and
  // returns the button pressed.
  using Responder = std::function<DialogResult(HeaderDialogFields*)>;

  // The fields as each call showed them, before the responder ran.
  std::vector<HeaderDialogFields> shown;
  // Answers every call; none cancels, as a dialog nobody confirms does.
  Responder responder;

  // Records `*fields` in `shown`, then lets `responder` answer.
  DialogResult Run(HeaderDialogFields* fields) override;
};

}  // namespace stats

#endif  // STATS_TESTING_FAKE_HEADER_DIALOG_H_
