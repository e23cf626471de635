// How a one-line text meets the room a control gives it: the one rule that the grid's painter,
// the labels and the check of the tests share, so that a text the check finds whole is drawn whole.
#pragma once

#include <QString>

class QFontMetrics;

namespace platform {

// What a one-line text shows in `room` pixels: the text itself when it has room, else its
// beginning shortened with "…". The room is measured as the painter draws, to the fraction of a
// pixel: a text 59.2 pixels wide has no room in 59.
QString OneLineShown(const QFontMetrics &metrics, const QString &text, int room);

// Whether a one-line text shows whole in `room` pixels.
bool FitsOneLine(const QFontMetrics &metrics, const QString &text, int room);

// The least room, in pixels, in which a one-line text shows whole: what a control that must show
// it whole asks of its layout.
int RoomFor(const QFontMetrics &metrics, const QString &text);

// Whether every line of a text broken by line feeds shows whole in `room` pixels.
bool FitsLines(const QFontMetrics &metrics, const QString &text, int room);

}   // namespace platform
