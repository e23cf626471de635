#include "platform/forms/file_dialog.h"

#include "platform/forms/screen_room.h"
#include "platform/system/twips.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace platform {
namespace {

// The columns of the toolkit's file list.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, ColumnCount };

// The file list's texts that the toolkit takes from the system's locale, in the program's.
class FrenchFileList : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            if (files->isDir(source))
                break;
            return QLocale().formattedDataSize(files->size(source));
        case TypeColumn:
            if (files->isDir(source))
                return QStringLiteral("Dossier");
            break;
        case DateColumn:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The widest text each column must show: its heading, or a text of the longest kind it holds.
int ColumnWidth(const QHeaderView &header, int column)
{
    const QFontMetrics metrics(header.font());
    QString sample;
    if (column == SizeColumn)
        sample = QLocale().formattedDataSize(999'990'000);
    else if (column == TypeColumn)
        sample = QStringLiteral("document texte brut");   // the type of a CSV file is shorter
    else if (column == DateColumn)
        sample = QLocale().toString(QDateTime(QDate(2026, 12, 29), QTime(23, 59)),
                                    QLocale::ShortFormat);
    // A cell's text stands between the margins of the list's focus frame.
    const int margins =
        2 * (header.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &header) + 1);
    return std::max({header.sectionSize(column), header.sectionSizeHint(column),
                     metrics.horizontalAdvance(sample) + margins});
}

// Once the chooser has its first size, widens it until its list shows every column whole, within
// the screen.
class ColumnsFit : public QObject {
    Q_OBJECT

public:
    ColumnsFit(QFileDialog &dialog, QTreeView &list) : QObject(&dialog), list_(&list)
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && list_) {
            auto *dialog = static_cast<QWidget *>(watched);
            dialog->removeEventFilter(this);
            fit(*dialog);
        }
        return false;
    }

private:
    void fit(QWidget &dialog)
    {
        QHeaderView &header = *list_->header();
        int needed = 0;
        for (int c = 0; c < header.count(); ++c) {
            if (header.isSectionHidden(c))
                continue;
            header.resizeSection(c, ColumnWidth(header, c));
            needed += header.sectionSize(c);
        }
        // Room for a vertical scroll bar, which a long folder brings.
        needed += list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
        const int lack = needed - list_->viewport()->width();
        if (lack <= 0)
            return;
        int width = dialog.width() + lack;
        const QSize room = ScreenRoom();
        if (!room.isEmpty())
            width = std::min(width, TwipsToPixels(room.width()));
        dialog.resize(width, dialog.height());
    }

    QPointer<QTreeView> list_;
};

// The chooser, with its list in French and its columns shown.
void Prepare(QFileDialog &dialog)
{
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return;   // the desktop's own chooser
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setProxyModel(new FrenchFileList(&dialog));
    new ColumnsFit(dialog, *list);
}

QString Run(QFileDialog &dialog)
{
    Prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}   // namespace

QString ChooseOpenFileInDialog(QWidget *parent, const QString &title, const QString &folder,
                               const QString &filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return Run(dialog);
}

QString ChooseFolderInDialog(QWidget *parent, const QString &title, const QString &start)
{
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return Run(dialog);
}

}   // namespace platform

#include "file_dialog.moc"
