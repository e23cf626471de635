#include "platform/forms/opener.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <vector>

#include <xcb/xcb.h>

namespace platform {
namespace {

// The modal windows being shown, the innermost last.
std::vector<QPointer<QWidget>> &modalWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// Puts the keyboard on `opener` whatever the window manager and the toolkit believe. Under X the
// focus is set on the opener's window itself, through none, so that the toolkit is told of it even
// when the keyboard is on the opener already (setting the focus where it is tells no one).
void GiveFocusBack(QWidget &opener)
{
    if (!opener.isVisible() || opener.isMinimized() || !opener.windowHandle()
        || !opener.windowHandle()->isExposed())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        opener.activateWindow();
        return;
    }
    xcb_connection_t *c = x11->connection();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(opener.winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

// Watches the focus once a modal window has ended, for its opener. A modal window that ends
// before the window manager has mapped it (one that leaves at once, or on a loaded machine) is
// mapped and given the focus by the manager all the same, after the toolkit has hidden it: the
// toolkit then takes that hidden window for the active one, and once it is destroyed no window at
// all, while the keys go to a window no one sees or to nowhere. Either way the opener gets the
// focus back. The watch ends once the ended window is destroyed and the opener is active, when
// the opener's next modal window ends, or with the opener.
class FocusReturn : public QObject {
public:
    FocusReturn(QWidget &opener, QWidget &ended)
        : QObject(&opener), opener_(&opener), ended_(&ended)
    {
        for (FocusReturn *earlier :
             opener.findChildren<FocusReturn *>(Qt::FindDirectChildrenOnly)) {
            if (earlier != this)
                earlier->deleteLater();
        }
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::focusMoved);
        connect(&ended, &QObject::destroyed, this, [this] {
            endedGone_ = true;
            // The toolkit forgets a destroyed focus window without a word.
            focusMoved(QGuiApplication::focusWindow());
        });
    }

private:
    void focusMoved(QWindow *focus)
    {
        if (!opener_)
            return;
        if (focus && focus == opener_->windowHandle()) {
            if (endedGone_)
                deleteLater();
            return;
        }
        const bool onHiddenEnded = focus && ended_ && focus == ended_->windowHandle()
                                   && !ended_->isVisible();
        if (onHiddenEnded || (!focus && endedGone_))
            GiveFocusBack(*opener_);
    }

    QPointer<QWidget> opener_;
    QPointer<QWidget> ended_;
    bool endedGone_ = false;
};

}   // namespace

QWidget *OpenerOf(const QWidget &window)
{
    QWidget *active = QApplication::activeWindow();
    if (active && active != &window)
        return active;
    const auto &open = modalWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        QWidget *w = *it;
        if (w && w != &window && w->isVisible())
            return w->window();
    }
    return nullptr;
}

QWidget *KeepWithOpener(QWidget &window)
{
    if (window.parentWidget())
        return window.parentWidget()->window();
    QWidget *opener = OpenerOf(window);
    if (!opener || !window.isWindow())
        return opener;
    opener = opener->window();
    if (opener == &window)
        return opener;
    window.winId();
    opener->winId();
    if (window.windowHandle() && opener->windowHandle())
        window.windowHandle()->setTransientParent(opener->windowHandle());
    return opener;
}

ModalRun::ModalRun(QWidget &window) : window_(&window)
{
    opener_ = KeepWithOpener(window);
    modalWindows().push_back(window_);
}

ModalRun::~ModalRun()
{
    auto &open = modalWindows();
    open.erase(std::remove_if(open.begin(), open.end(),
                              [this](const QPointer<QWidget> &w) { return !w || w == window_; }),
               open.end());
    // The window manager gives the focus to a window of its choice, or to none.
    if (opener_ && opener_->isVisible() && !opener_->isMinimized()) {
        opener_->activateWindow();
        if (window_)
            new FocusReturn(*opener_, *window_);
    }
}

}   // namespace platform
