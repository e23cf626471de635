/*
 * ComboBox and ListBox wrap the Qt list widgets. Each entry carries a whole number: in its item
 * data for ComboBox, under Qt::UserRole for ListBox. A change of index to a real entry becomes
 * Click. ListBox reads and sets Selected from the tick state or from the selection, depending on
 * its style.
 */
#include "platform/forms/lists.h"

#include <QSignalBlocker>

namespace platform {

ComboBox::ComboBox(QWidget *parent, bool editable) : QComboBox(parent)
{
    setEditable(editable);
    setMaxVisibleItems(16);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, from a list cleared or emptied, raises no Click.
        if (index >= 0)
            emit Click();
    });
}

void ComboBox::AddItem(const QString &text, int index)
{
    if (count() > 0) {
        // A negative index appends; each entry starts with 0 as its number.
        insertItem(index < 0 ? count() : index, text, 0);
        return;
    }
    // Qt chooses the first entry of a list by itself; the windows expect none chosen.
    const QSignalBlocker quiet(this);
    insertItem(0, text, 0);
    // The blocker keeps both the insertion's automatic choice of entry 0 and this reset from
    // raising Click.
    setCurrentIndex(-1);
}

int ComboBox::ItemData(int index) const
{
    return itemData(index).toInt();
}

void ComboBox::SetItemData(int index, int value)
{
    setItemData(index, value);
}

ListBox::ListBox(QWidget *parent, Style style) : QListWidget(parent), style_(style)
{
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, &ListBox::DblClick);
}

void ListBox::AddItem(const QString &text, int index)
{
    auto *item = new QListWidgetItem(text);
    // Entries start with 0 as their number, as ComboBox entries do.
    item->setData(Qt::UserRole, 0);
    if (style_ == Checkbox) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    insertItem(index < 0 ? count() : index, item);
}

void ListBox::RemoveItem(int index)
{
    // takeItem gives up ownership, so the entry is freed here; an index with no entry yields null,
    // which delete ignores.
    delete takeItem(index);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

int ListBox::ItemData(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void ListBox::SetItemData(int index, int value)
{
    if (QListWidgetItem *it = item(index))
        it->setData(Qt::UserRole, value);
}

bool ListBox::Selected(int index) const
{
    const QListWidgetItem *it = item(index);
    if (!it)
        return false;
    return style_ == Checkbox ? it->checkState() == Qt::Checked : it->isSelected();
}

void ListBox::SetSelected(int index, bool on)
{
    QListWidgetItem *it = item(index);
    if (!it)
        return;
    if (style_ == Checkbox)
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    else
        it->setSelected(on);
}

}   // namespace platform
