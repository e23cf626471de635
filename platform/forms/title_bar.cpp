#include "platform/forms/title_bar.h"

#include <QApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace platform {

int TitleRoom(const QString &title)
{
    // Title bars draw in a bold face, often a little larger than the window's text, and often in
    // the desktop's own face ("Sans", wider than ours) rather than the program's: the room is the
    // wider of the two. Beside the title stand the window's icon and up to three buttons.
    QFont larger = QApplication::font();
    larger.setBold(true);
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    // The desktop's face is looked up once: finding it takes the font system a while.
    static const QFontMetricsF desktop = [] {
        QFont font(QStringLiteral("Sans"));
        font.setBold(true);
        font.setPointSizeF(QApplication::font().pointSizeF());
        return QFontMetricsF(font);
    }();
    const qreal text = std::max(QFontMetricsF(larger).horizontalAdvance(title),
                                desktop.horizontalAdvance(title));
    constexpr int ManagerButtons = 140;
    return int(std::ceil(text)) + ManagerButtons;
}

}   // namespace platform
