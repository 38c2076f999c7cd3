// Placeholder until the header dialog lands.
#include "cabrillo/header_dialog.h"

namespace stats {

DialogResult RunCabrilloHeaderDialog(HeaderDialogFields*) {
  return DialogResult::kCancel;
}

}  // namespace stats
