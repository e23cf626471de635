#include "platform/forms/opener.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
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

// Whether the keyboard is with another program: X's input focus is on a window that another
// client made, inside a window the manager manages (one with WM_STATE). The manager's own windows
// (its frames, the one it focuses when it focuses nothing) belong to no program.
bool KeyboardWithAnotherProgram(xcb_connection_t *c)
{
    xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c),
                                                                   nullptr);
    if (!focus)
        return false;
    xcb_window_t w = focus->focus;
    std::free(focus);
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (w == XCB_NONE || w == XCB_INPUT_FOCUS_POINTER_ROOT
        || (w & ~setup->resource_id_mask) == setup->resource_id_base)
        return false;
    const char name[] = "WM_STATE";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t wmState = atom->atom;
    std::free(atom);
    if (wmState == XCB_NONE)
        return false;
    // From the focused window up to the root, looking for the managed top-level window.
    while (w != XCB_NONE) {
        xcb_get_property_reply_t *state = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, wmState, XCB_ATOM_ANY, 0, 0), nullptr);
        const bool managed = state && state->type != XCB_NONE;
        std::free(state);
        if (managed)
            return true;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent == tree->root ? XCB_NONE : tree->parent;
        std::free(tree);
        w = parent;
    }
    return false;
}

xcb_connection_t *XConnection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the user has gone to another program (only X can tell; elsewhere the toolkit's focus
// says all there is).
bool UserInAnotherProgram()
{
    xcb_connection_t *c = XConnection();
    return c && KeyboardWithAnotherProgram(c);
}

// Puts the keyboard on `opener` whatever the window manager and the toolkit believe, unless the
// user has gone to another program meanwhile. Under X the focus is set on the opener's window
// itself, through none, so that the toolkit is told of it even when the keyboard is on the opener
// already (setting the focus where it is tells no one).
void GiveFocusBack(QWidget &opener)
{
    if (!opener.isVisible() || opener.isMinimized() || !opener.windowHandle()
        || !opener.windowHandle()->isExposed())
        return;
    xcb_connection_t *c = XConnection();
    if (!c) {
        opener.activateWindow();
        return;
    }
    if (KeyboardWithAnotherProgram(c))
        return;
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
// the focus goes to any other window (of the program or of another program: the user's choice
// stands), when the opener's next modal window ends, or with the opener.
class FocusReturn : public QObject {
    Q_OBJECT

public:
    FocusReturn(QWidget &opener, QWidget &ended)
        : QObject(&opener), opener_(&opener), ended_(&ended)
    {
        // The opener keeps one watcher: the one of its last modal window. (Only watchers are
        // found here: the opener's controls are its children too.)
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
        const bool onEnded = focus && ended_ && focus == ended_->windowHandle();
        if (focus && !onEnded) {
            deleteLater();   // another window of the program has the keyboard
            return;
        }
        if (!focus && UserInAnotherProgram()) {
            deleteLater();
            return;
        }
        if ((onEnded && !ended_->isVisible()) || (!focus && endedGone_))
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
    // The window manager gives the focus to a window of its choice, or to none: the opener takes
    // it back, unless the user has gone to another program while the window was shown (one that
    // ends by itself meanwhile): the keyboard stays where the user took it.
    if (opener_ && opener_->isVisible() && !opener_->isMinimized()) {
        if (!UserInAnotherProgram())
            opener_->activateWindow();
        if (window_)
            new FocusReturn(*opener_, *window_);
    }
}

}   // namespace platform

#include "opener.moc"
