// The look every window shares: the interface font, and the toolkit's own dialogs in French.
#include "platform/forms/interface_look.h"

#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>

TEST(InterfaceLook, FontIsTheMetricTwinAtItsSize)
{
    const QFont font = platform::InterfaceFont();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
}

TEST(InterfaceLook, ToolkitDialogsSpeakFrench)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(platform::LoadToolkitTranslations(*app));
    // The standard buttons of the printer, font and file dialogs, and the file dialog's own texts.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"),
              QStringLiteral("File &name:"));
}
