/*
 * Swaps the program's modal-show, message-box and unexpected-error hooks for scripted ones while a
 * ScriptedUi lives, and puts back the hooks it found when it ends. A modal window runs the script
 * registered under its name and must be hidden when the script returns. Message boxes take
 * expected texts and answers from a first-in-first-out queue. Expectations left unmet when the
 * object ends fail the test.
 */
#include "support/scripted_ui.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

bool answerFits(platform::MsgAnswer answer, platform::MsgButtons buttons)
{
    using platform::MsgAnswer;
    using platform::MsgButtons;
    // Checks that a scripted answer is one of the buttons the box offers, so a test cannot answer
    // Yes to an OK-only box.
    switch (buttons) {
    case MsgButtons::OK:
        return answer == MsgAnswer::OK;
    case MsgButtons::OKCancel:
        return answer == MsgAnswer::OK || answer == MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        // With three buttons, any answer but OK fits.
        return answer != MsgAnswer::OK;
    }
    // Reached only for a buttons value outside the four cases.
    return false;
}

}   // namespace

ScriptedUi::ScriptedUi()
    : savedShowModal_(platform::hooks().showModal), savedMessageBox_(platform::hooks().messageBox),
      savedUnexpectedError_(platform::hooks().unexpectedError)
{
    // The hooks capture this, which is why the object cannot be copied and why the destructor
    // restores the saved hooks.
    platform::hooks().showModal = [this](QWidget *w) { showModal(w); };
    platform::hooks().messageBox = [this](const QString &text, platform::MsgButtons buttons,
                                          const QString &title) {
        return messageBox(text, buttons, title);
    };
    platform::hooks().unexpectedError = [this](const QString &detail) {
        errors_ << detail;
        // Each expected error uses up one count; once the count is zero, every further error fails
        // the test.
        if (expectedErrors_ > 0)
            --expectedErrors_;
        else
            ADD_FAILURE() << "unexpected error reported: " << detail.toStdString();
    };
}

ScriptedUi::~ScriptedUi()
{
    platform::hooks().showModal = savedShowModal_;
    platform::hooks().messageBox = savedMessageBox_;
    platform::hooks().unexpectedError = savedUnexpectedError_;
    // Messages still queued were never shown.
    for (const auto &e : expected_)
        ADD_FAILURE() << "expected message not shown: " << e.first.toStdString();
    if (expectedErrors_ > 0)
        ADD_FAILURE() << expectedErrors_ << " expected unexpected error(s) not reported";
}

void ScriptedUi::onShow(const QString &window, std::function<void(QWidget *)> script)
{
    scripts_.insert(window, std::move(script));
}

const std::function<void(QWidget *)> *ScriptedUi::scriptFor(const QWidget *window,
                                                            QString &name) const
{
    const QString className = QString::fromLatin1(window->metaObject()->className());
    // Keeps what follows the last "::", so "a::Fpl" gives "Fpl".
    const QString shortName = className.section(QStringLiteral("::"), -1);
    // Tried in order: objectName, full class name, then the short name; empty names are skipped.
    for (const QString &candidate : {window->objectName(), className, shortName}) {
        if (candidate.isEmpty())
            continue;
        if (auto it = scripts_.constFind(candidate); it != scripts_.constEnd()) {
            name = candidate;
            return &*it;
        }
    }
    // With no script, the name reported falls back to the objectName, or to the full class name
    // when there is none.
    name = window->objectName().isEmpty() ? className : window->objectName();
    return nullptr;
}

void ScriptedUi::showModal(QWidget *window)
{
    QString name;
    const auto *script = scriptFor(window, name);
    shown_ << name;
    if (!script) {
        ADD_FAILURE() << "window " << name.toStdString() << " shown with no script";
        window->hide();
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    const auto run = *script;   // a script may register others while it runs
    run(window);
    if (window->isVisible()) {
        ADD_FAILURE() << "window " << name.toStdString() << " still open after its script";
        window->hide();
    }
}

platform::MsgAnswer ScriptedUi::messageBox(const QString &text, platform::MsgButtons buttons,
                                           const QString &title)
{
    using platform::MsgAnswer;
    using platform::MsgButtons;
    // With no expectation left, a Yes/No box gets Yes and any other box gets OK.
    MsgAnswer answer = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel
                           ? MsgAnswer::Yes
                           : MsgAnswer::OK;
    if (!expected_.isEmpty()) {
        const auto expected = expected_.takeFirst();
        EXPECT_EQ(text.toStdString(), expected.first.toStdString()) << "unexpected message";
        // An answer the box cannot give is dropped and the default is kept, so the code under test
        // still receives a possible answer.
        if (answerFits(expected.second, buttons))
            answer = expected.second;
        else
            ADD_FAILURE() << "the message " << text.toStdString()
                          << " has no button for the scripted answer";
    }
    // Every message is recorded, expected or not.
    messages_.append(Message{text, buttons, title, answer});
    return answer;
}

void ScriptedUi::expectMessage(const QString &text, platform::MsgAnswer answer)
{
    expected_.append({text, answer});
}

QStringList ScriptedUi::messageTexts() const
{
    QStringList texts;
    for (const Message &m : messages_)
        texts << m.text;
    return texts;
}

}   // namespace testsupport
