// A base folder whose control database (tavctl.mdb) is fresh and open, with the library object
// created and a per-user settings file of the test's own: the start of the first windows' tests.
#pragma once

#include "app/database_open.h"
#include "app/schema.h"
#include "platform/db/database.h"
#include "support/app_fixture.h"
#include "support/ui_driver.h"

#include <QSettings>
#include <QTemporaryDir>

namespace apptest {

class ControlBaseFixture : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        // The per-user settings file of this test, never the user's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        platform::db::Database::Create(Base(QStringLiteral("tavctl.mdb")), app::ControlSchema());
        ASSERT_TRUE(app::OpenControlDatabase());
        testsupport::CreateGenLib();
    }

private:
    QTemporaryDir settingsDir_;
};

}   // namespace apptest
