// The dialogs of the reference data and of the bank reconciliation, which other windows open, on
// the same realistic dossier as the registered windows: each stands still while driven, lies
// whole inside its window, shows its texts whole and opens at the same size every time; those
// whose size is given open at that size.
#include "window_checks.h"
#include "window_table.h"

#include "platform/forms/form.h"
#include "platform/system/twips.h"
#include "support/dossier_fixture.h"

namespace {

using windowstest::Dialog;

class DialogsFixture : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        windowstest::PrepareDialogs();
    }
};

// Opens the dialog modeless, drives it, and gives its faults and its size.
QSize OpenAndCheck(const Dialog &d, QStringList &faults)
{
    QSize size;
    windowstest::OpenDialog(d, [&faults, &size](platform::Form &w) {
        if (!w.PlacesFixed())
            faults << QStringLiteral("its places are not fixed: no design size");
        faults << windowstest::FaultsOf(w);
        size = w.size();
    });
    return size;
}

TEST_F(DialogsFixture, DialogsStandStillAtTheirSize)
{
    for (const Dialog &d : windowstest::Dialogs()) {
        SCOPED_TRACE(d.name);
        QStringList faults;
        const QSize first = OpenAndCheck(d, faults);
        EXPECT_EQ(faults, QStringList());
        QStringList again;
        EXPECT_EQ(OpenAndCheck(d, again), first) << "the size changes between openings";
        if (!d.twips.isEmpty()) {
            EXPECT_EQ(first, QSize(platform::TwipsToPixels(d.twips.width()),
                                   platform::TwipsToPixels(d.twips.height())));
        }
    }
}

}   // namespace
