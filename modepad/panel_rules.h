// The mode panel's fixed texts, its layout in twips and its pure decisions.
#ifndef STATS_MODEPAD_PANEL_RULES_H_
#define STATS_MODEPAD_PANEL_RULES_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace modepad {

// The host and the single-copy marker, as the running MixW and other copies
// of the panel know them.
inline constexpr char kHostProgId[] = "MixW2.Application";
inline constexpr char kSemaphoreName[] = "Veda_Vore";
inline constexpr char kHostClassPrefix[] = "Afx:400000:b:10011";
inline constexpr std::size_t kHostClassPrefixLength = 18;
inline constexpr int kClassNameBufferSize = 256;
inline constexpr unsigned kTimerPeriodMs = 500;

// Macro texts the host carries out, and the mode name that means PSK.
inline constexpr char kMacroCw[] = "<MODE:CW>";
inline constexpr char kMacroBpsk31[] = "<MODE:BPSK31>";
inline constexpr char kMacroBaudrate63[] = "<BAUDRATE:63>";
inline constexpr char kMacroSsb[] = "<MODE:SSB>";
inline constexpr char kPskModeName[] = "BPSK31";

// What the operator sees.
inline constexpr char kHostMissingMessage[] = "MixW2 is not loaded";
inline constexpr char kProgramTitle[] = "Modepad";
inline constexpr char kPanelCaption[] = "TARVOK MELINDRASTU   ";
inline constexpr char kButtonFontFace[] = "Verdana";
inline constexpr int kButtonFontTenthsOfPoint = 75;
inline constexpr int kButtonFontWeight = 700;
inline constexpr int kButtonFontCharset = 204;  // Cyrillic

// Colours as 0x00BBGGRR, the layout of a Windows COLORREF.
inline constexpr unsigned kBackgroundColour = 0x00C0C0C0;  // RGB(192,192,192)
inline constexpr unsigned kButtonColour = 0x00E0E0E0;      // RGB(224,224,224)

inline constexpr int kClientWidthTwips = 2730;
inline constexpr int kClientHeightTwips = 600;

// One of the three mode buttons, in tab order.
struct ButtonLayout {
  int control_id;
  const char* caption;
  int left_twips;
  int top_twips;
  int width_twips;
  int height_twips;
};
// Control ids stay clear of IDOK and IDCANCEL, so Enter and Esc switch no mode.
inline constexpr int kCommand1Id = 101;  // CW
inline constexpr int kCommand2Id = 102;  // PSK63
inline constexpr int kCommand3Id = 103;  // SSB
inline constexpr ButtonLayout kButtons[] = {
    {kCommand1Id, "CW", 120, 120, 732, 372},
    {kCommand2Id, "PSK63", 960, 120, 732, 372},
    {kCommand3Id, "SSB", 1800, 120, 732, 372},
};

// Returns true iff `class_name` begins with the 18 characters of the host's
// main-window class prefix, compared byte for byte. Whatever follows them is
// ignored; a shorter name never matches.
bool IsHostWindowClass(std::string_view class_name);

// The macros that the PSK63 button sends while the host reports `host_mode`:
// the baud rate alone when the host is already in BPSK31 (case-sensitive),
// else the mode and then the baud rate. A mode that could not be read comes
// here as an empty text and gets both.
std::vector<const char*> Psk63Macros(std::string_view host_mode);

// Twips to pixels at `dots_per_inch` (1440 twips an inch), rounded to the
// nearest pixel. REQUIRES: twips >= 0, dots_per_inch > 0.
int TwipsToPixels(int twips, int dots_per_inch);

}  // namespace modepad

#endif  // STATS_MODEPAD_PANEL_RULES_H_
