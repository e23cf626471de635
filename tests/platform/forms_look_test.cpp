// The look every window shares: the interface font, and the toolkit's own dialogs in French.
#include "platform/forms/interface_look.h"
#include "platform/system/hooks.h"
#include "support/qt_print.h"
#include "support/suite_run.h"
#include "support/ui_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

const QLocale French(QLocale::French, QLocale::France);

// The toolkit in French for one test; the locale it found is put back at the end.
class FrenchToolkit : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr);
        if (!platform::UseFrenchToolkit(*app))
            SKIP_OR_FAIL("the toolkit's French translations are not installed");
    }
    void TearDown() override { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

TEST(InterfaceLook, FontIsTheMetricTwinAtItsSize)
{
    const QFont font = platform::InterfaceFont();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
}

TEST_F(FrenchToolkit, ToolkitDialogsSpeakFrench)
{
    // The standard buttons of the printer, font and file dialogs, and the file dialog's own texts.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"),
              QStringLiteral("File &name:"));
    // Month names, as the toolkit's dialogs show them.
    EXPECT_EQ(QLocale().monthName(12, QLocale::ShortFormat),
              French.monthName(12, QLocale::ShortFormat));
}

// What the file chooser's list shows, read while the chooser is open.
struct ChooserList {
    QStringList headings, folderRow, fileRow;
    QList<int> widths, hints;
    int room = 0;
    QSize size;
};

ChooserList ReadChooser(QFileDialog &dialog)
{
    ChooserList seen;
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return seen;
    QAbstractItemModel &model = *list->model();
    testsupport::WaitUntil([&] { return model.rowCount(list->rootIndex()) == 2; });
    const auto row = [&](int r) {
        QStringList texts;
        for (int c = 0; c < 4; ++c)
            texts << model.index(r, c, list->rootIndex()).data().toString();
        return texts;
    };
    // Folders come first.
    seen.folderRow = row(0);
    seen.fileRow = row(1);
    QHeaderView &header = *list->header();
    for (int c = 0; c < 4; ++c) {
        seen.headings << model.headerData(c, Qt::Horizontal).toString();
        seen.widths << header.sectionSize(c);
        seen.hints << header.sectionSizeHint(c);
    }
    seen.room = list->viewport()->width();
    seen.size = dialog.frameGeometry().size();
    return seen;
}

TEST_F(FrenchToolkit, TheFileChooserListsInFrenchAndShowsItsColumns)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("recettes"));
    const QString file = QDir(folder.path()).filePath(QStringLiteral("ecr.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    // The program's chooser, not the test's.
    const platform::Hooks saved = platform::hooks();
    platform::resetHooks();
    const auto choose = platform::hooks().chooseOpenFile;
    platform::hooks() = saved;

    ChooserList seen;
    QTimer::singleShot(0, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QFileDialog *>(shown);
        EXPECT_NE(dialog, nullptr) << "the toolkit's own chooser";
        if (dialog)
            seen = ReadChooser(*dialog);
        if (shown)
            shown->close();
    });
    platform::FileChoice choice;
    choice.folder = folder.path();
    EXPECT_EQ(choose(choice), QString());

    EXPECT_EQ(seen.headings,
              QStringList({QStringLiteral("Nom"), QStringLiteral("Taille"), QStringLiteral("Type"),
                           QStringLiteral("Dernière modification")}));
    ASSERT_EQ(seen.folderRow.size(), 4);
    EXPECT_EQ(seen.folderRow[0], QStringLiteral("recettes"));
    EXPECT_EQ(seen.folderRow[2], QStringLiteral("Dossier"));
    EXPECT_EQ(seen.fileRow[1], French.formattedDataSize(2048));
    EXPECT_EQ(seen.fileRow[3],
              French.toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
    // Each heading whole, every column in view, the chooser on the screen.
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        EXPECT_GE(seen.widths[c], seen.hints[c]) << seen.headings.value(c).toStdString();
        total += seen.widths[c];
    }
    EXPECT_LE(total, seen.room);
    EXPECT_LE(seen.size.width(), 1024);
    EXPECT_LE(seen.size.height(), 768);
}

}   // namespace
