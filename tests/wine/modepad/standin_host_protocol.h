// What the panel tests and the stand-in automation host agree on.
#ifndef STATS_TESTS_WINE_MODEPAD_STANDIN_HOST_PROTOCOL_H_
#define STATS_TESTS_WINE_MODEPAD_STANDIN_HOST_PROTOCOL_H_

namespace standin {

inline constexpr char kProgId[] = "MixW2.Application";
// Our own class id for the stand-in; MixW's real one plays no part.
inline constexpr char kClsidText[] = "{6D1C3B52-0E4B-4F7A-9C3E-5A2B7D8E4F11}";
// Begins with the 18 characters the panel looks for, as MixW's frame does.
inline constexpr char kDefaultWindowClass[] = "Afx:400000:b:10011:6:0";
inline constexpr char kWindowTitle[] = "MixW2 stand-in";
inline constexpr int kWindowLeft = 420;
inline constexpr int kWindowTop = 320;
// WM_COPYDATA dwData: the data is the new "Mode" text, without a NUL.
inline constexpr unsigned long kSetModeCopyData = 0x4D6F6465;  // "Mode"

}  // namespace standin

#endif  // STATS_TESTS_WINE_MODEPAD_STANDIN_HOST_PROTOCOL_H_
