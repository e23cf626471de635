// What window tests share: the library object the boxes edit through, making a window the active
// one, typing into a box as the keyboard does, and waiting for a window's timer.
#pragma once

#include "app/state.h"
#include "platform/forms/buttons.h"
#include "platform/forms/textbox.h"
#include "platform/system/component.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// The real library, so that every box edits through its keystroke engine as in the program.
inline void CreateGenLib()
{
    app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
}

// Makes the shown window `w` the active one, as the user's click on it does, and lets the events
// that follow run.
inline void Activate(QWidget &w)
{
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// Gives the box the focus in its active window, then types the keys one by one.
inline void Type(platform::TextBox *box, const QString &keys)
{
    Activate(*box->window());
    box->SetFocus();
    QApplication::processEvents();
    QTest::keyClicks(box, keys);
}

// Types the keys into the box, giving it the focus first only when it does not hold it: keys
// typed in two goes run on where the first go stopped, without the box's focus handling between.
inline void TypeOn(platform::TextBox *box, const QString &keys)
{
    if (QApplication::focusWidget() != box)
        box->SetFocus();
    QTest::keyClicks(box, keys);
}

// Waits until `done` holds (a window's timer has run), failing the test after twenty seconds:
// the wait ends as soon as it holds, and a sanitized build on a machine loaded with busy loops
// was seen to take more than two seconds to run a window's timer.
inline void WaitUntil(const std::function<bool()> &done)
{
    EXPECT_TRUE(QTest::qWaitFor(done, 20000)) << "a window's timer did not do its work";
}

// The user's click on a button (nothing when it is disabled, as on screen).
inline void Press(platform::CommandButton *button)
{
    button->SetValue(true);
}

// A dialog's OK; a dialog that stays open (its write refused) the user then cancels.
inline void ConfirmOrCancel(QWidget &dialog, platform::CommandButton *ok,
                            platform::CommandButton *cancel)
{
    Press(ok);
    if (dialog.isVisible())
        Press(cancel);
}

}   // namespace testsupport
