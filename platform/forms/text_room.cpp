/*
 * Shortens and measures one-line texts with Qt's right elision, so a text fits exactly when that
 * elision leaves it unchanged; RoomFor and FitsLines build on that one test.
 */
#include "platform/forms/text_room.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace platform {

QString OneLineShown(const QFontMetrics &metrics, const QString &text, int room)
{
    return metrics.elidedText(text, Qt::ElideRight, room, Qt::TextSingleLine);
}

bool FitsOneLine(const QFontMetrics &metrics, const QString &text, int room)
{
    return OneLineShown(metrics, text, room) == text;
}

int RoomFor(const QFontMetrics &metrics, const QString &text)
{
    // Starts at the advance width and widens one pixel at a time until elision stops, because the
    // rounded advance can fall a fraction short.
    int room = metrics.horizontalAdvance(text);
    while (!FitsOneLine(metrics, text, room))
        ++room;
    return room;
}

bool FitsLines(const QFontMetrics &metrics, const QString &text, int room)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    return std::all_of(lines.cbegin(), lines.cend(),
                       [&](const QString &line) { return FitsOneLine(metrics, line, room); });
}

}   // namespace platform
