// The Cabrillo header dialog of Stats.dll, built from its template 101.
#include "cabrillo/header_dialog.h"

#include <windows.h>

#include <string>

#include "cabrillo/header_dialog_resource.h"

// The module's own base address: the template is a resource of Stats.dll,
// not of the host program that loaded it.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace stats {
namespace {

struct FieldControl {
  int id;
  std::string HeaderDialogFields::*field;
  bool drop_down;
};

// The fixed order in which fields go into the controls and come back.
constexpr FieldControl kFieldControls[] = {
    {IDC_CALLSIGN, &HeaderDialogFields::callsign, false},
    {IDC_CLAIMED, &HeaderDialogFields::claimed, false},
    {IDC_CLUB, &HeaderDialogFields::club, false},
    {IDC_CATEGORY_OPERATOR, &HeaderDialogFields::category_operator, true},
    {IDC_CONTEST, &HeaderDialogFields::contest, false},
    {IDC_EMAIL, &HeaderDialogFields::email, false},
    {IDC_NAME, &HeaderDialogFields::name, false},
    {IDC_OPERATORS, &HeaderDialogFields::operators, false},
    {IDC_SOAPBOX, &HeaderDialogFields::soapbox, false},
    {IDC_ADDRESS, &HeaderDialogFields::address, false},
    {IDC_CATEGORY_BAND, &HeaderDialogFields::category_band, true},
    {IDC_CATEGORY_POWER, &HeaderDialogFields::category_power, true},
    {IDC_CATEGORY_OVERLAY, &HeaderDialogFields::category_overlay, false},
    {IDC_LOCATION, &HeaderDialogFields::location, false},
};

std::string ControlText(HWND control) {
  const int length = GetWindowTextLengthA(control);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(control, &text[0], length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

void FillControls(HWND dialog, const HeaderDialogFields& fields) {
  // The operator box offers one list entry, the empty text, so that an
  // empty field selects it; the other lists stay empty.
  SendDlgItemMessageA(dialog, IDC_CATEGORY_OPERATOR, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(""));
  for (const FieldControl& control : kFieldControls) {
    HWND window = GetDlgItem(dialog, control.id);
    const std::string& text = fields.*control.field;
    // The fields have no length limit: lift the controls' default one.
    if (control.drop_down) {
      SendMessageA(window, CB_LIMITTEXT, 0, 0);
      // A box selects the first entry that begins with the text and shows
      // the text itself when none does.
      if (SendMessageA(window, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(text.c_str())) == CB_ERR) {
        SetWindowTextA(window, text.c_str());
      }
    } else {
      SendMessageA(window, EM_LIMITTEXT, 0, 0);
      SetWindowTextA(window, text.c_str());
    }
  }
}

void ReadControls(HWND dialog, HeaderDialogFields* fields) {
  for (const FieldControl& control : kFieldControls) {
    fields->*control.field = ControlText(GetDlgItem(dialog, control.id));
  }
}

INT_PTR CALLBACK HeaderDialogProc(HWND dialog, UINT message, WPARAM wparam,
                                  LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      FillControls(dialog, *reinterpret_cast<HeaderDialogFields*>(lparam));
      // The dialog manager puts the focus on the first tab stop, SOAPBOX.
      return TRUE;
    case WM_COMMAND:
      // Enter in a single-line field arrives as IDOK, since no button is
      // the default; Esc and the close box arrive as IDCANCEL.
      switch (LOWORD(wparam)) {
        case IDOK:
          ReadControls(dialog, reinterpret_cast<HeaderDialogFields*>(
                                   GetWindowLongPtrA(dialog, DWLP_USER)));
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

class Win32HeaderDialog : public HeaderDialog {
 public:
  DialogResult Run(HeaderDialogFields* fields) override {
    // A dialog that cannot be shown counts as cancelled: no file is written.
    const INT_PTR result = DialogBoxParamA(
        reinterpret_cast<HINSTANCE>(&__ImageBase),
        MAKEINTRESOURCEA(IDD_CABRILLO_HEADER), nullptr, HeaderDialogProc,
        reinterpret_cast<LPARAM>(fields));
    return result == IDOK ? DialogResult::kOk : DialogResult::kCancel;
  }
};

}  // namespace

HeaderDialog* DefaultHeaderDialog() {
  static Win32HeaderDialog* dialog = new Win32HeaderDialog();
  return dialog;
}

}  // namespace stats
