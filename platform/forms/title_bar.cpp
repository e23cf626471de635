#include "platform/forms/title_bar.h"

#include <QApplication>
#include <QFontMetrics>

namespace platform {

int TitleRoom(const QString &title)
{
    // Title bars draw in a bold face, often a little larger than the window's text; beside the
    // title stand the window's icon and up to three buttons.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    constexpr int ManagerButtons = 140;
    return QFontMetrics(font).horizontalAdvance(title) + ManagerButtons;
}

}   // namespace platform
