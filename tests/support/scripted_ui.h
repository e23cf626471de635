// ScriptedUi: the user of a test. While it lives, showing a window modally runs the script the
// test registered for that window (fill boxes, click buttons) instead of waiting for a person,
// and message boxes take their answers from a queue. Every window shown and every message is
// recorded. An unexpected error reported while it lives (a window's load step that failed) fails
// the test unless the test expected it. Puts back the hooks it found when it ends.
//
//   testsupport::ScriptedUi ui;
//   ui.onShow("Fpl", [](QWidget *w) { ...find the option, click it, click "Continue"... });
//   ui.expectMessage("fermer l'exercice en cours ?", platform::MsgAnswer::Yes);
//
// A window is known by its objectName when it has one, else by its class name with or without
// its namespace (each window class declares Q_OBJECT). When its script returns the window must
// be hidden (a script that needs a timer of the window to run waits with QTest::qWaitFor). A
// window shown with no script, or left open by its script, fails the test and is hidden, so a
// test never blocks.
#pragma once

#include "platform/system/hooks.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace testsupport {

// The program's own hooks (its modal show, message box, ...) for the length of a scope, instead of
// the scripted ones: for the tests that need the real windows under a window manager.
struct ProgramHooks {
    const platform::Hooks saved = platform::hooks();
    ProgramHooks() { platform::resetHooks(); }
    ~ProgramHooks() { platform::hooks() = saved; }
    ProgramHooks(const ProgramHooks &) = delete;
    ProgramHooks &operator=(const ProgramHooks &) = delete;
};

class ScriptedUi {
public:
    struct Message {
        QString text;
        platform::MsgButtons buttons;
        QString title;   // as given: empty means the program's title
        platform::MsgAnswer answer;
    };

    ScriptedUi();
    // Fails the test when expected messages were not shown.
    ~ScriptedUi();
    ScriptedUi(const ScriptedUi &) = delete;
    ScriptedUi &operator=(const ScriptedUi &) = delete;

    // The script run each time the window is shown modally.
    void onShow(const QString &window, std::function<void(QWidget *)> script);
    // The windows shown so far, in order, by the name their script was found under (by their
    // objectName or class name when they had none).
    const QStringList &shown() const { return shown_; }

    // The next message box must show text (the whole text) and gets answer. A message shown
    // with no expectation left is answered OK or Yes, and recorded all the same.
    void expectMessage(const QString &text, platform::MsgAnswer answer = platform::MsgAnswer::OK);
    const QList<Message> &messages() const { return messages_; }
    QStringList messageTexts() const;

    // The next unexpected error is the test's purpose: it is recorded, not failed.
    void expectUnexpectedError() { ++expectedErrors_; }
    // The details of the unexpected errors reported so far.
    const QStringList &unexpectedErrors() const { return errors_; }

private:
    void showModal(QWidget *window);
    platform::MsgAnswer messageBox(const QString &text, platform::MsgButtons buttons,
                                   const QString &title);
    const std::function<void(QWidget *)> *scriptFor(const QWidget *window, QString &name) const;

    decltype(platform::Hooks::showModal) savedShowModal_;
    decltype(platform::Hooks::messageBox) savedMessageBox_;
    decltype(platform::Hooks::unexpectedError) savedUnexpectedError_;
    int expectedErrors_ = 0;
    QStringList errors_;
    QHash<QString, std::function<void(QWidget *)>> scripts_;
    QStringList shown_;
    QList<QPair<QString, platform::MsgAnswer>> expected_;
    QList<Message> messages_;
};

}   // namespace testsupport
