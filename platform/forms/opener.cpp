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
    if (opener_ && opener_->isVisible() && !opener_->isMinimized())
        opener_->activateWindow();
}

}   // namespace platform
