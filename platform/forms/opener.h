// The window that opened another. A secondary window is kept with the window that opened it: the
// window manager shows it above that window and keeps the two together (a dialog is no window of
// its own that hides the program when it is minimised). When a modal window (or a message box)
// ends, the window that opened it gets the focus back, whatever the window manager did with it,
// unless the user has gone to another program meanwhile.
#pragma once

#include <QPointer>

class QWidget;

namespace platform {

// The window that opens `window` now: the active window, else the innermost modal window still
// shown (the focus may be nowhere for a moment, between two modal windows).
QWidget *OpenerOf(const QWidget &window);

// Makes a top-level `window` without a parent widget transient for the window that opens it (its
// parent's window, else OpenerOf) and returns that window; call it before the window is shown.
// A window with a parent is kept with it by Qt itself.
QWidget *KeepWithOpener(QWidget &window);

// One modal showing of `window`, from construction until the window has hidden: the window is
// kept with its opener and is the innermost modal window; at the end the opener, still shown,
// gets the focus back unless the keyboard is with another program.
class ModalRun {
public:
    explicit ModalRun(QWidget &window);
    ~ModalRun();
    ModalRun(const ModalRun &) = delete;
    ModalRun &operator=(const ModalRun &) = delete;

    QWidget *Opener() const { return opener_; }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> opener_;
};

}   // namespace platform
