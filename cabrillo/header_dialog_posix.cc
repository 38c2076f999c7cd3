// The native build's header dialog: the one answered by a responder.
#include "cabrillo/header_dialog_posix.h"

namespace stats {

HeaderDialog* DefaultHeaderDialog() {
  static AnsweredHeaderDialog* dialog = new AnsweredHeaderDialog();
  return dialog;
}

}  // namespace stats
