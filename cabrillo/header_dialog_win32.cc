// The Cabrillo header dialog of Stats.dll, built from its template 101.
#include "cabrillo/header_dialog.h"

#include <windows.h>

#include <map>
#include <string>

#include "cabrillo/header_dialog_resource.h"
#include "cabrillo/station_settings.h"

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

// Kept in the settings file: the control takes no more than the file
// stores and reads back whole. The settings decide which fields these are.
bool Stored(const FieldControl& control) { return IsStoredOnOk(control.field); }

const FieldControl* StoredEdit(int id) {
  for (const FieldControl& control : kFieldControls) {
    if (control.id == id && Stored(control) && !control.drop_down) {
      return &control;
    }
  }
  return nullptr;
}

// What one run of the dialog keeps beside its fields: the last text of each
// stored edit that fitted, to go back to when an edit makes it too long.
struct DialogState {
  HeaderDialogFields* fields;
  std::map<int, std::string> fitting_text;
  std::map<int, DWORD> fitting_selection;
  bool restoring = false;
};

std::string ControlText(HWND control) {
  const int length = GetWindowTextLengthA(control);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(control, &text[0], length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

void FillControls(HWND dialog, const HeaderDialogFields& fields,
                  DialogState* state) {
  // The operator box offers one list entry, the empty text, so that an
  // empty field selects it; the other lists stay empty.
  SendDlgItemMessageA(dialog, IDC_CATEGORY_OPERATOR, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(""));
  for (const FieldControl& control : kFieldControls) {
    HWND window = GetDlgItem(dialog, control.id);
    const std::string& text = fields.*control.field;
    // A stored field takes what the settings file reads back whole (for
    // the multi-line ones see KeepStoredLength); the others have no limit.
    const WPARAM limit = Stored(control) ? kLongestStoredValue : 0;
    if (control.drop_down) {
      SendMessageA(window, CB_LIMITTEXT, limit, 0);
      // A box selects the first entry that begins with the text and shows
      // the text itself when none does.
      if (SendMessageA(window, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(text.c_str())) == CB_ERR) {
        SetWindowTextA(window, text.c_str());
      }
    } else {
      SendMessageA(window, EM_LIMITTEXT, limit, 0);
      state->restoring = true;
      SetWindowTextA(window, text.c_str());
      state->restoring = false;
      state->fitting_text[control.id] = text;
      state->fitting_selection[control.id] = 0;
    }
  }
}

// Each line break costs 8 bytes in the settings file ("<CR><LF>") but 2 in
// the control, so the character limit alone would let a many-line SOAPBOX
// or ADDRESS through that comes back cut. An edit, typed or pasted, that
// makes the stored form too long is taken back whole.
void KeepStoredLength(HWND dialog, int id, DialogState* state) {
  if (state->restoring || StoredEdit(id) == nullptr) return;
  HWND control = GetDlgItem(dialog, id);
  const std::string text = ControlText(control);
  if (StoredLength(text) <= kLongestStoredValue) {
    state->fitting_text[id] = text;
    state->fitting_selection[id] =
        static_cast<DWORD>(SendMessageA(control, EM_GETSEL, 0, 0));
    return;
  }
  state->restoring = true;
  SetWindowTextA(control, state->fitting_text[id].c_str());
  const DWORD selection = state->fitting_selection[id];
  SendMessageA(control, EM_SETSEL, LOWORD(selection), HIWORD(selection));
  SendMessageA(control, EM_SCROLLCARET, 0, 0);
  state->restoring = false;
  MessageBeep(MB_OK);
}

void ReadControls(HWND dialog, HeaderDialogFields* fields) {
  for (const FieldControl& control : kFieldControls) {
    fields->*control.field = ControlText(GetDlgItem(dialog, control.id));
  }
}

INT_PTR CALLBACK HeaderDialogProc(HWND dialog, UINT message, WPARAM wparam,
                                  LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      auto* state = reinterpret_cast<DialogState*>(lparam);
      FillControls(dialog, *state->fields, state);
      // The dialog manager puts the focus on the first tab stop, SOAPBOX.
      return TRUE;
    }
    case WM_COMMAND: {
      auto* state =
          reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
      if (state == nullptr) break;
      if (HIWORD(wparam) == EN_CHANGE) {
        KeepStoredLength(dialog, LOWORD(wparam), state);
        return TRUE;
      }
      // Enter in a single-line field arrives as IDOK, since no button is
      // the default; Esc and the close box arrive as IDCANCEL.
      switch (LOWORD(wparam)) {
        case IDOK:
          ReadControls(dialog, state->fields);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

class CabrilloHeaderDialog : public HeaderDialog {
 public:
  DialogResult Run(HeaderDialogFields* fields) override {
    // A dialog that cannot be shown counts as cancelled: no file is written.
    DialogState state;
    state.fields = fields;
    const INT_PTR result = DialogBoxParamA(
        reinterpret_cast<HINSTANCE>(&__ImageBase),
        MAKEINTRESOURCEA(IDD_CABRILLO_HEADER), nullptr, HeaderDialogProc,
        reinterpret_cast<LPARAM>(&state));
    return result == IDOK ? DialogResult::kOk : DialogResult::kCancel;
  }
};

}  // namespace

HeaderDialog* DefaultHeaderDialog() {
  static CabrilloHeaderDialog* dialog = new CabrilloHeaderDialog();
  return dialog;
}

}  // namespace stats
