// The Cabrillo header dialog of the Windows build (template 101).
#ifndef STATS_CABRILLO_HEADER_DIALOG_H_
#define STATS_CABRILLO_HEADER_DIALOG_H_

#include "platform/platform.h"

namespace stats {

// Shows the dialog modally, without a parent window, with `fields` in its
// controls, and returns when the operator closes it. On OK (the button, or
// Enter in a single-line field) the text of every control, CLAIMED included,
// is copied back into `fields`; which of them to keep is the caller's
// business. CANCEL, Esc, the close box and a dialog that cannot be shown
// give kCancel and leave `fields` as they were. The fields kept in the
// settings file take no more than it reads back whole (kLongestStoredValue
// in their stored form); an edit, typed or pasted, that would go beyond is
// refused with a beep.
DialogResult RunCabrilloHeaderDialog(HeaderDialogFields* fields);

}  // namespace stats

#endif  // STATS_CABRILLO_HEADER_DIALOG_H_
