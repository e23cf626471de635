// Every window and dialog of the program opened on the dossier of the longest values its texts
// meet (longest_dossier.h): a July-to-June year, the entries of December, 30-character labels,
// large amounts, the bank account under reconciliation with a line of every status. Each opening
// drives the window (rows selected and deselected, frames shown and hidden, labels of the user's
// texts given their longest) and nothing may move, stand outside its window, lie over a neighbour
// or be cut; a second opening has the size of the first.
#include "longest_dossier.h"
#include "window_checks.h"
#include "window_table.h"

#include "app/state.h"
#include "platform/forms/form.h"

namespace {

using WindowsFixture = windowstest::LongestDossierFixture;

// The checks of one opening; the window is hidden afterwards, as its own leave would.
struct Opening {
    QSize size;
    QStringList faults;
};

Opening OpenAndCheck(const QString &name)
{
    Opening opening;
    windowstest::OpenWindow(name, [&opening](QWidget &w) {
        opening.size = w.size();
        opening.faults << windowstest::FaultsOf(w);
        auto *form = qobject_cast<platform::Form *>(&w);
        if (form && !form->PlacesFixed())
            opening.faults << QStringLiteral("its places are not fixed: no design size");
    });
    return opening;
}

// On the two smallest screens the program serves, where growth gives least.
TEST_F(WindowsFixture, EveryWindowStandsStillAndShowsItsTextsWhole)
{
    for (const QSize &screen : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(
            QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        windowstest::UseScreen(screen);
        for (const QString &name : windowstest::WindowsToCheck()) {
            SCOPED_TRACE(name.toStdString());
            const Opening first = OpenAndCheck(name);
            EXPECT_EQ(first.faults, QStringList());
            const Opening second = OpenAndCheck(name);
            EXPECT_EQ(second.size, first.size) << "the window's size changes between openings";
        }
        for (const windowstest::Dialog &d : windowstest::Dialogs()) {
            SCOPED_TRACE(d.name);
            windowstest::OpenDialog(
                d, [](platform::Form &w) { EXPECT_EQ(windowstest::FaultsOf(w), QStringList()); });
        }
    }
}

}   // namespace
