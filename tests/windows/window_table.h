// The windows the fixed-places test opens, and what each needs of the shared state to open.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
namespace platform {
class Form;
}
namespace testsupport {
class ScriptedUi;
}

namespace windowstest {

// Every registered window, in name order.
QStringList WindowsToCheck();

// Sets the shared state `window` reads when it loads (journal, month, modes), on the open dossier
// that WindowsFixture builds.
void PrepareFor(const QString &window);

// From now on the entry windows and the bank dialogs open on `month` of `year` (March 2012 until
// then, a month of the fixture's year).
void OpenOnMonth(int month, int year);

// A dialog that only another window opens: made fresh for each opening.
struct Dialog {
    const char *name;
    std::function<std::unique_ptr<platform::Form>()> make;
    QSize twips;   // the size the dialog is given; empty when its code fixes one of its own
};

// Makes a fresh `T` for each opening of a dialog.
template <class T>
std::function<std::unique_ptr<platform::Form>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

// The dialogs of the reference data and of the bank reconciliation.
QList<Dialog> Dialogs();

// Puts the delivered chart's bank account under reconciliation in the working year, for the
// bank dialogs; once, before the first dialog opens.
void PrepareDialogs();

// Opens the registered window `name` as its callers do, on the open dossier's row, and hands it,
// once its grid is built, to `check`; the window is hidden afterwards.
void OpenWindow(const QString &name, const std::function<void(QWidget &)> &check);
// The same, with `ui` as the user: the windows the checked one opens in turn meet its scripts.
void OpenWindow(const QString &name, const std::function<void(QWidget &)> &check,
                testsupport::ScriptedUi &ui);

// Opens the dialog modeless on the bank account in adding mode, hands it to `check`, and unloads
// it.
void OpenDialog(const Dialog &dialog, const std::function<void(platform::Form &)> &check);

// From now on the windows open on a screen of `pixels` (the whole screen free for windows).
void UseScreen(const QSize &pixels);

}   // namespace windowstest
