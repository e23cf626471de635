#include "platform/forms/opener.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// The modal windows being shown, the innermost last.
std::vector<QPointer<QWidget>> &modalWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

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

void KeepWithOpener(QWidget &window, QWidget *opener)
{
    if (!opener || !window.isWindow() || window.parentWidget())
        return;
    opener = opener->window();
    if (opener == &window)
        return;
    window.winId();
    opener->winId();
    if (window.windowHandle() && opener->windowHandle())
        window.windowHandle()->setTransientParent(opener->windowHandle());
}

ModalRun::ModalRun(QWidget &window) : window_(&window)
{
    opener_ = window.parentWidget() ? window.parentWidget()->window() : OpenerOf(window);
    KeepWithOpener(window, opener_);
    modalWindows().push_back(window_);
}

ModalRun::~ModalRun()
{
    auto &open = modalWindows();
    open.erase(std::remove_if(open.begin(), open.end(),
                              [this](const QPointer<QWidget> &w) { return !w || w == window_; }),
               open.end());
    // The window manager gives the focus to a window of its choice, or to none.
    if (opener_ && opener_->isVisible() && !opener_->isMinimized())
        opener_->activateWindow();
}

}   // namespace platform
