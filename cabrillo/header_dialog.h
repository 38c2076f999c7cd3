// The Cabrillo header dialog of the Windows build (template 101).
#ifndef STATS_CABRILLO_HEADER_DIALOG_H_
#define STATS_CABRILLO_HEADER_DIALOG_H_

#include "platform/platform.h"

namespace stats {

// Shows the dialog modally, without a parent window, with `fields` in its
// controls. On OK copies the controls back into `fields` (all but CLAIMED's
// meaning is the caller's business: the dialog hands back all fourteen).
DialogResult RunCabrilloHeaderDialog(HeaderDialogFields* fields);

}  // namespace stats

#endif  // STATS_CABRILLO_HEADER_DIALOG_H_
