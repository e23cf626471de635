// An open dossier database (the template's chart of accounts and payment methods) with a builder
// for voucher models.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"

#include <QVariant>

namespace modelstest {

// One stored model line: account, side, amount in cents.
struct Line {
    const char *account;
    const char *side;
    qint64 cents = 0;
};

class ModelsFixture : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
    }

    static platform::db::Recordset &Typecr() { return *app::St().RsTypecr; }

    // A model; journal Null when `journal` is an invalid QVariant. Lines 1.. in order; a line
    // with an empty account is a line not used.
    static qint64 AddModel(const QString &code, const QString &label, const QVariant &journal,
                           const QList<Line> &lines, int mp = 0, int delai = 0)
    {
        testsupport::ModelSpec model{code, label, journal, mp, delai, {}};
        for (const Line &line : lines)
            model.lines << testsupport::PieceLine{QString::fromLatin1(line.account),
                                                  QString::fromLatin1(line.side), line.cents};
        testsupport::AddModel(Typecr(), model);
        return Typecr().LastModified();
    }

    static qint64 SeekModel(const QString &code)
    {
        Typecr().SetIndex(QStringLiteral("typecr01"));
        Typecr().Seek(QStringLiteral("="), {code});
        return Typecr().NoMatch() ? 0 : Typecr().Bookmark();
    }

    static QString CurrentCode() { return Typecr().Field(QStringLiteral("typec")).toString(); }
};

// Two balanced lines: 606100 debit, 512100 credit.
inline const QList<Line> &Balanced()
{
    static const QList<Line> lines{{"606100", "D", 0}, {"512100", "C", 0}};
    return lines;
}

}   // namespace modelstest
