// The windows that the main window and the dialogs open by name. Each folder registers the windows
// it builds (refdata::RegisterWindows() and so on, called by program/main.cpp).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace app {

// Shows the window modally and unloads it when it returns; the caller then reads DialogResult
// and the shared state.
using WindowOpener = std::function<void()>;

void RegisterWindow(const QString &name, WindowOpener opener);

// The opener of a window class: each use loads a fresh window, shows it modally and unloads it
// when it returns.
template <typename Window>
WindowOpener ModalOpener()
{
    return [] {
        Window window;
        window.Show(Window::Modal);
    };
}
void UnregisterWindow(const QString &name);
bool HasWindow(const QString &name);
// The names of the registered windows, sorted.
QStringList RegisteredWindows();
// Shows the named window (app/window_names.h). An unknown one: reported as unexpected, false.
bool ShowWindow(const QString &name);

// Registers the core's own windows (identity, backup, recalculation, ...).
void RegisterCoreWindows();

}   // namespace app
