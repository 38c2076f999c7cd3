// The header dialog of the unit tests, answered by the test.
#include "testing/fake_header_dialog.h"

namespace stats {

DialogResult FakeHeaderDialog::Run(HeaderDialogFields* fields) {
  shown.push_back(*fields);
  return responder ? responder(fields) : DialogResult::kCancel;
}

}  // namespace stats
