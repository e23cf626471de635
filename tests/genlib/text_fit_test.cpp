// The library's own windows show their texts whole in the program's font: the print dialog in
// grid and in text mode, and the export folder dialog.
#include "genlib/gen.h"
#include "genlib/print/frepert.h"
#include "platform/grid/flexgrid.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/text_fit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the print dialog's texts when it shows, then leaves it with "Annuler".
void CheckPrintDialog(testsupport::ScriptedUi &ui, int &shown)
{
    testsupport::OnPrintDialog(ui, [&shown](QWidget *w) {
        ++shown;
        testsupport::ExpectTextsWhole(w);
        testsupport::PressCancel(w);
    });
}

TEST(LibraryTextFit, PrintDialogInBothModes)
{
    int shown = 0;
    {
        testsupport::ScriptedUi ui;
        CheckPrintDialog(ui, shown);
        platform::FlexGrid grid;
        grid.SetRows(2);
        grid.SetCols(2);
        grid.SetTextMatrix(1, 1, QStringLiteral("CHARGES LOCATIVES, COPROPRIÉTÉ"));
        genlib::gen g;
        QVariant o = QStringLiteral("L"), t1 = QStringLiteral("Grand livre"),
                 t2 = QStringLiteral("du 01/01/2024 au 31/12/2024"),
                 name = QStringLiteral("Cabinet Lune");
        g.msfgimpr(grid, o, t1, t2, &name);
    }
    {
        testsupport::ScriptedUi ui;
        CheckPrintDialog(ui, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notice.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Notice du fichier des écritures comptables\n");
        f.close();
        genlib::gen g;
        QVariant file = path;
        bool text = true;
        g.imptext(file, text);
    }
    EXPECT_EQ(shown, 2);
}

TEST(LibraryTextFit, ExportFolderDialog)
{
    genlib::Frepert dialog;
    dialog.show();
    testsupport::ExpectTextsWhole(&dialog);
}

}   // namespace
