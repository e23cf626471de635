// An open dossier ready for entries: a fresh base folder with the control database and one
// dossier "D1" made from the delivered templates (their chart of accounts and payment methods),
// both open, with fiscal year 1 (January to December 2012) as the open working year.
#pragma once

#include "support/app_fixture.h"
#include "support/dossier_builder.h"

namespace testsupport {

class DossierFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctl.mdb")));
        ASSERT_TRUE(app::OpenControlDatabase());
        AddDossierRow(QStringLiteral("D1"), QStringLiteral("CABINET DURAND"));
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        AddYear(*app::St().RsExo, YearSpec{});
        WorkIn(1);
    }
};

}   // namespace testsupport
