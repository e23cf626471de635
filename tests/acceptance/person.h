// The person of the acceptance run: clicks buttons and menu items with the mouse and types with
// the keyboard, as someone at the screen would.
#pragma once

#include "support/ui_driver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

namespace acceptance {

using testsupport::Type;
using testsupport::WaitUntil;

// A left click on an enabled button on screen: in its middle, or on the box or the round of a
// tick box or an option, whose caption may end well before the control does.
inline void Click(QAbstractButton *button)
{
    ASSERT_TRUE(button->isVisible() && button->isEnabled())
        << button->text().toStdString() << " cannot be clicked";
    QPoint at = button->rect().center();
    const bool option = qobject_cast<QRadioButton *>(button) != nullptr;
    if (option || qobject_cast<QCheckBox *>(button)) {
        QStyleOptionButton look;
        look.initFrom(button);
        at = button->style()
                 ->subElementRect(option ? QStyle::SE_RadioButtonIndicator
                                         : QStyle::SE_CheckBoxIndicator,
                                  &look, button)
                 .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks the menu's title on the menu bar, then its item in the menu that opens.
inline void Choose(QMenu *menu, QAction *item)
{
    ASSERT_TRUE(menu->menuAction()->isEnabled()) << menu->title().toStdString();
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    auto *bar = qobject_cast<QMenuBar *>(menu->parentWidget());
    ASSERT_TRUE(bar) << menu->title().toStdString() << " is not a menu of the bar";
    const QRect title = bar->actionGeometry(menu->menuAction());
    ASSERT_TRUE(title.isValid()) << menu->title().toStdString() << " is not on the bar";
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title.center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << menu->title().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

// Clicks an item that stands on the menu bar itself.
inline void ClickBar(QMenuBar *bar, QAction *item)
{
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    const QRect at = bar->actionGeometry(item);
    ASSERT_TRUE(at.isValid()) << item->text().toStdString() << " is not on the bar";
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at.center());
}

// Presses Enter in a box.
inline void Enter(QWidget *box)
{
    QTest::keyClick(box, Qt::Key_Return);
}

}   // namespace acceptance
