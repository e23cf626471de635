// The interface font and the toolkit's French translations.
#include "platform/forms/interface_look.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

QFont InterfaceFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // A fractional point size, kept as 8.25 rather than rounded to a whole point.
    font.setPointSizeF(8.25);
    return font;
}

void UseInterfaceFont()
{
    QApplication::setFont(InterfaceFont());
}

bool UseFrenchToolkit(QApplication &app)
{
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    // Owned by the application; deleted at once when loading fails, since it was never installed.
    auto *translator = new QTranslator(&app);
    // The file name is built from the locale, the "qtbase" prefix and the "_" separator, looked
    // for in the toolkit's translations folder.
    if (!translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}   // namespace platform
