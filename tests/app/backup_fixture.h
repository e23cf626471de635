// The start of the backup's tests: dossiers listed in a fresh control database, each with an
// empty dossier database, one of them open; the backups go to "c:\sauv", beside the base folder.
#pragma once

#include "app/database_open.h"
#include "app/schema.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace apptest {

class BackupFixture : public testsupport::AppFixture {
protected:
    // The control database listing `codes` in that order, and for each an empty dossier database
    // in its folder.
    void MakeEmptyDossiers(const QStringList &codes)
    {
        MakeControl(codes);
        for (const QString &code : codes) {
            QDir().mkpath(Base(code));
            platform::db::Database::Create(Base(code + QStringLiteral("/tavcptdb.mdb")),
                                           app::DossierSchema());
        }
    }

    // Opens the control database and the dossier `code`, its row the current one, and makes the
    // backup folder.
    void OpenDossier(const QString &code)
    {
        ASSERT_TRUE(app::OpenControlDatabase());
        app::St().RsDossier->Seek(QStringLiteral("="), {code});
        app::St().DossierCode = code;
        app::St().DossierFolder = app::St().BaseFolder + code + QLatin1Char('\\');
        ASSERT_TRUE(app::OpenDossierDatabase());
        QDir().mkpath(Saved());
    }

    // Both databases open, the dossier `code` the open one, as after a restart, whatever a
    // backup that could not open them again left.
    static void OpenAgain(const QString &code)
    {
        if (!app::St().ControlDbOpen) {
            ASSERT_TRUE(app::OpenControlDatabase());
        }
        if (!app::St().DossierDbOpen) {
            app::St().DossierCode = code;
            app::St().DossierFolder = app::St().BaseFolder + code + QLatin1Char('\\');
            app::St().RsDossier->Seek(QStringLiteral("="), {code});
            ASSERT_TRUE(app::OpenDossierDatabase());
        }
    }

    // Native path of a file of the backup folder.
    QString Saved(const QString &file = QString()) const
    {
        return Base(QStringLiteral("../sauv/") + file);
    }

    // The bytes of a file; none when it cannot be read.
    static QByteArray Bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}   // namespace apptest
