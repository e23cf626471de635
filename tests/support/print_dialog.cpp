/*
 * Finds the print dialog's buttons among its children by object name and clicks them. Also
 * registers scripts with ScriptedUi for windows named PrintDialogName.
 */
#include "support/print_dialog.h"

#include "support/scripted_ui.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

void Press(QWidget *dialog, const char *button)
{
    // A missing button fails through ASSERT and returns before any click, but the caller carries
    // on.
    auto *b = dialog->findChild<QPushButton *>(QLatin1String(button));
    ASSERT_TRUE(b) << "the print dialog has no button " << button;
    b->click();
}

}   // namespace

void PressPrint(QWidget *dialog)
{
    Press(dialog, "Command1");
}

void PressCancel(QWidget *dialog)
{
    Press(dialog, "Command2");
}

void PressExport(QWidget *dialog)
{
    Press(dialog, "Command5");
}

void ExportThenCancel(QWidget *dialog)
{
    PressExport(dialog);
    PressCancel(dialog);
}

void OnPrintDialog(ScriptedUi &ui, std::function<void(QWidget *)> script)
{
    ui.onShow(PrintDialogName, std::move(script));
}

void PrintWhenAsked(ScriptedUi &ui)
{
    OnPrintDialog(ui, PressPrint);
}

}   // namespace testsupport
