/*
 * Builds an icon-less QMessageBox that is kept from being minimised and has the French-captioned
 * standard buttons that buttons asks for, then widens it so its title fits. The caller owns the
 * returned box and runs it. Each button keeps its standard value, and only its text changes.
 */
#include "platform/forms/message_box.h"

#include "platform/forms/never_minimised.h"
#include "platform/forms/title_bar.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {

std::unique_ptr<QMessageBox> MakeMessageBox(const QString &text, MsgButtons buttons,
                                            const QString &title)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, text);
    KeepUnminimised(*box);
    auto add = [&box](QMessageBox::StandardButton b, const char *caption) {
        box->addButton(b)->setText(QString::fromUtf8(caption));
    };
    switch (buttons) {
    case MsgButtons::OK:
        add(QMessageBox::Ok, "OK");
        break;
    case MsgButtons::OKCancel:
        add(QMessageBox::Ok, "OK");
        add(QMessageBox::Cancel, "Annuler");
        break;
    case MsgButtons::YesNo:
        add(QMessageBox::Yes, "Oui");
        add(QMessageBox::No, "Non");
        break;
    case MsgButtons::YesNoCancel:
        add(QMessageBox::Yes, "Oui");
        add(QMessageBox::No, "Non");
        add(QMessageBox::Cancel, "Annuler");
        break;
    }
    // QMessageBox sizes itself from its contents and ignores a minimum width; a spacer across its
    // grid holds the room open.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        grid->addItem(
            new QSpacerItem(TitleRoom(title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

}   // namespace platform
