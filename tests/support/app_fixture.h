// A fresh base folder "c:\Tavrin-cpt\" in a temporary drive, a clean shared state, and every
// message box recorded and answered from a script.
#pragma once

#include "app/schema.h"
#include "app/state.h"
#include "app/upgrade.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "support/qt_print.h"
#include "support/temp_base.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetState();
        savedUpgrade_ = app::UpgradeHook();
        app::St().BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
        app::St().DossierFolder = app::St().BaseFolder;
        QDir().mkpath(Base());
        platform::hooks().messageBox = [this](const QString &text, platform::MsgButtons buttons,
                                              const QString &) {
            messages << text;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes
                                                          : platform::MsgAnswer::OK;
        };
    }

    void TearDown() override
    {
        app::ResetState();
        app::UpgradeHook() = savedUpgrade_;
        platform::useTestHooks();
    }

    // Native path of a file of the base folder.
    QString Base(const QString &file = QString()) const
    {
        return drive_.file(QStringLiteral("Tavrin-cpt/") + file);
    }

    // Copies a delivered template (tavctlvid.mdb, tavcptvid.mdb) to a native path.
    static void CopyTemplate(const char *name, const QString &to)
    {
        QDir().mkpath(QFileInfo(to).path());
        const QString from =
            QDir(QStringLiteral(TAVRIN_TEMPLATE_DIR)).filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }

    // A dossier folder "<code>" with a copy of the dossier template, made the open dossier's
    // folder.
    void MakeDossier(const QString &code)
    {
        CopyTemplate("tavcptvid.mdb", Base(code + QStringLiteral("/tavcptdb.mdb")));
        app::St().DossierCode = code;
        app::St().DossierFolder = app::St().BaseFolder + code + QLatin1Char('\\');
    }

    // Control database "tavctl.mdb" with these dossier codes, from the given structure; closed
    // again.
    void MakeControl(const QStringList &codes,
                     const QList<platform::db::TableDef> &schema = app::ControlSchema())
    {
        auto db = platform::db::Database::Create(Base(QStringLiteral("tavctl.mdb")), schema);
        auto rs = db->OpenTable(QStringLiteral("dossier"));
        for (const QString &code : codes) {
            rs->AddNew();
            rs->SetField(QStringLiteral("code"), code);
            rs->SetField(QStringLiteral("Lib"), code);
            rs->Update();
        }
    }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QStringList messages;
    QList<platform::MsgAnswer> answers;

private:
    testsupport::TempDrive drive_;
    app::UpgradeFunction savedUpgrade_;
};

}   // namespace testsupport
