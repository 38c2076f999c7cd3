// The Cabrillo header dialog as the station settings see it: fourteen
// texts shown to the operator and handed back. The window itself belongs to
// the build (template 101 of Stats.dll on Windows).
#ifndef STATS_CABRILLO_HEADER_DIALOG_H_
#define STATS_CABRILLO_HEADER_DIALOG_H_

#include <string>

namespace stats {

// The fourteen texts of the dialog, by the labels it shows. Multi-line
// texts use CR LF between their lines.
struct HeaderDialogFields {
  std::string callsign;
  std::string claimed;
  std::string club;
  std::string category_operator;
  std::string contest;
  std::string email;
  std::string name;
  std::string operators;
  std::string soapbox;
  std::string address;
  std::string category_band;
  std::string category_power;
  std::string category_overlay;
  std::string location;
};

enum class DialogResult { kOk, kCancel };

class HeaderDialog {
 public:
  virtual ~HeaderDialog() = default;

  // Shows the dialog modally, without a parent window, with `fields` in its
  // controls, and returns when the operator closes it. On OK (the button,
  // or Enter in a single-line field) the text of every control, CLAIMED
  // included, is copied back into `fields`; which of them to keep is the
  // caller's business. CANCEL, Esc, the close box and a dialog that cannot
  // be shown give kCancel and leave `fields` as they were. The fields that
  // OK stores in the settings file (IsStoredOnOk) take no more than it reads
  // back whole (kLongestStoredValue in their stored form); an edit, typed or
  // pasted, that would go beyond is refused with a beep.
  virtual DialogResult Run(HeaderDialogFields* fields) = 0;
};

// The dialog of this build; lives for the whole process.
HeaderDialog* DefaultHeaderDialog();

}  // namespace stats

#endif  // STATS_CABRILLO_HEADER_DIALOG_H_
