/*
 * Turns the windows' 32-bit colour values into QColor and back. A value with the high bit set
 * picks a palette colour by its low byte; any other value is read as red, green and blue bytes
 * from the low end.
 */
#include "platform/system/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

QColor systemColour(quint32 index)
{
    // Without a QGuiApplication the palette is built from light grey, so system colours still
    // resolve.
    const QPalette palette = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette(Qt::lightGray);
    switch (index) {
    case 0x05:
        return palette.color(QPalette::Active, QPalette::Base);
    case 0x08:
        return palette.color(QPalette::Active, QPalette::Text);
    case 0x0C:
        return palette.color(QPalette::Active, QPalette::Dark);
    case 0x0D:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 0x0E:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 0x0F:
        return palette.color(QPalette::Active, QPalette::Button);
    case 0x10:
        return palette.color(QPalette::Active, QPalette::Mid);
    case 0x11:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case 0x14:
        return palette.color(QPalette::Active, QPalette::Light);
    case 0x01:
        return palette.color(QPalette::Active, QPalette::Window);
    // Any index not listed gives the window colour.
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

}   // namespace

QColor VbColor(quint32 value)
{
    if (value & 0x80000000u)
        return systemColour(value & 0xFFu);
    // The high byte is ignored: 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

quint32 ToVbColor(const QColor &colour)
{
    // Alpha is dropped and the high bit is never set, so a system colour comes back as the plain
    // value of its resolved colour.
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

}   // namespace platform
