// Font and owner-drawn face of the mode buttons: a plain push button would
// ignore the face colour the panel asks for.
#include "button_face.h"

#include "panel_rules.h"

namespace modepad {

HFONT CreateButtonFont(int dots_per_inch_y) {
  // A negative height asks for the character height, which is what a
  // point size means.
  return CreateFontA(-MulDiv(kButtonFontTenthsOfPoint, dots_per_inch_y, 720),
                     0, 0, 0, kButtonFontWeight, FALSE, FALSE, FALSE,
                     kButtonFontCharset, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, kButtonFontFace);
}

void DrawButtonFace(const DRAWITEMSTRUCT& item, HFONT font,
                    HBRUSH face_brush) {
  RECT face = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &face, face_brush);
  DrawEdge(item.hDC, &face, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

  char caption[32] = {};
  const int length = GetWindowTextA(item.hwndItem, caption, sizeof(caption));
  RECT text = face;
  if (pushed) OffsetRect(&text, 1, 1);
  HGDIOBJ old_font = SelectObject(item.hDC, font);
  const int old_mode = SetBkMode(item.hDC, TRANSPARENT);
  const COLORREF old_colour = SetTextColor(
      item.hDC, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                                                            : COLOR_BTNTEXT));
  DrawTextA(item.hDC, caption, length, &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(item.hDC, old_colour);
  SetBkMode(item.hDC, old_mode);
  SelectObject(item.hDC, old_font);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = face;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
}

}  // namespace modepad
