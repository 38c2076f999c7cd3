// The look of the panel's mode buttons: their font and their owner-drawn face.
#ifndef STATS_MODEPAD_BUTTON_FACE_H_
#define STATS_MODEPAD_BUTTON_FACE_H_

#include <windows.h>

namespace modepad {

// Verdana 7.5 pt bold, Cyrillic character set, sized for `dots_per_inch_y`.
// The caller owns the font (DeleteObject).
HFONT CreateButtonFont(int dots_per_inch_y);

// Draws one button of the panel as `item` asks: the face filled with
// `face_brush`, a raised edge (sunken while pushed) and the caption centred
// in `font`, with a focus rectangle when the button has the focus.
void DrawButtonFace(const DRAWITEMSTRUCT& item, HFONT font, HBRUSH face_brush);

}  // namespace modepad

#endif  // STATS_MODEPAD_BUTTON_FACE_H_
