// Colours written &H00BBGGRR& (blue first) and the system colours of the controls' defaults.
#include "platform/system/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(VbColor, BlueIsTheHighByte)
{
    struct Case {
        quint32 value;
        int r, g, b;
    };
    // Each value reads as 0x00BBGGRR, so the lowest byte is red. For example, 0x00FFC0C0 gives red
    // 0xC0 = 192, green 0xC0 = 192 and blue 0xFF = 255.
    const Case cases[] = {
        {0x000000C0u, 192, 0, 0},       // dark red
        {0x00008000u, 0, 128, 0},       // green
        {0x0000FFFFu, 255, 255, 0},     // yellow
        {0x00FFC0C0u, 192, 192, 255},   // light blue
        {0x00E0E0E0u, 224, 224, 224}, {0x00000080u, 128, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.value);
        // Both directions are checked, so a byte order swapped in either VbColor or ToVbColor
        // fails the round trip.
        const QColor c = platform::VbColor(k.value);
        EXPECT_EQ(c, QColor(k.r, k.g, k.b));
        EXPECT_EQ(platform::ToVbColor(c), k.value);
    }
}

TEST(VbColor, SystemColoursComeFromThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    // The system constants are looked up in the application palette at call time; SysWindow maps
    // to the Base role, not Window.
    EXPECT_EQ(platform::VbColor(platform::SysWindow), palette.color(QPalette::Base));
    EXPECT_EQ(platform::VbColor(platform::SysWindowText), palette.color(QPalette::Text));
    EXPECT_EQ(platform::VbColor(platform::SysHighlight), palette.color(QPalette::Highlight));
    EXPECT_EQ(platform::VbColor(platform::SysButtonFace), palette.color(QPalette::Button));
}
