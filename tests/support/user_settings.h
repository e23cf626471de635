// The per-user settings file the program keeps its installation's settings in (app/settings.cpp
// opens it under these names), for a test to write a setting into or to find where it lies.
#pragma once

#include <QSettings>
#include <memory>

namespace testsupport {

inline std::unique_ptr<QSettings> UserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Compta Tavrin"),
                                       QStringLiteral("Compta Tavrin"));
}

}   // namespace testsupport
