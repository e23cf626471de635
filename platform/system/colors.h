// Colours as the windows write them: a 32-bit value &H00BBGGRR& (blue in the high byte, red in
// the low one), or, with the high bit set, one of the system's colours by its index
// (&H80000005& window background, &H80000008& window text, &H8000000F& button face, ...).
#pragma once

#include <QColor>
#include <QtGlobal>

namespace platform {

// System colours, as the controls' default colours name them.
inline constexpr quint32 SysAppWorkspace = 0x8000000Cu;
inline constexpr quint32 SysHighlight = 0x8000000Du;
inline constexpr quint32 SysHighlightText = 0x8000000Eu;
inline constexpr quint32 SysButtonFace = 0x8000000Fu;
inline constexpr quint32 SysButtonText = 0x80000012u;
inline constexpr quint32 SysWindow = 0x80000005u;
inline constexpr quint32 SysWindowText = 0x80000008u;

// The colour a value stands for; system colours come from the application's palette.
QColor VbColor(quint32 value);
// The value of a colour: &H00BBGGRR&.
quint32 ToVbColor(const QColor &colour);

}   // namespace platform
