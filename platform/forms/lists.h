// The list controls of the windows, with the names the windows use: ComboBox (a drop-down list,
// or a drop-down with a text box) and ListBox. Entries are texts with a whole number each
// (ItemData); ListIndex is the chosen entry, -1 for none. A list that receives its first entries
// has none chosen, and Click is raised whenever the chosen entry changes to another one, by the
// user or by the program.
#pragma once

#include <QComboBox>
#include <QListWidget>

namespace platform {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    // editable: a text box with its list; otherwise only the list's entries can be chosen.
    explicit ComboBox(QWidget *parent = nullptr, bool editable = false);

    // Adds at the end, or before the entry at index.
    void AddItem(const QString &text, int index = -1);
    void RemoveItem(int index) { removeItem(index); }
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index) { setCurrentIndex(index); }
    int ItemData(int index) const;
    void SetItemData(int index, int value);
    // The chosen entry's text, or what was typed in an editable box.
    QString Text() const { return currentText(); }

signals:
    void Click();
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    // Standard: entries are chosen; Checkbox: each entry has a tick box of its own, which
    // Selected reads and sets.
    enum Style { Standard, Checkbox };

    explicit ListBox(QWidget *parent = nullptr, Style style = Standard);

    void AddItem(const QString &text, int index = -1);
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index) { setCurrentRow(index); }
    int ItemData(int index) const;
    void SetItemData(int index, int value);
    QString Text() const { return List(ListIndex()); }
    // The tick of a Checkbox list's entry; the choice of a Standard list's.
    bool Selected(int index) const;
    void SetSelected(int index, bool on);

signals:
    void Click();
    void DblClick();

private:
    Style style_ = Standard;
};

}   // namespace platform
