// The program's message box: its text, its French buttons, and room for its whole title. A window
// manager sizes a title bar to the window, and a short message ("N° Compte erroné !") would
// otherwise leave the title cut to "C… n".
#pragma once

#include "platform/system/hooks.h"

#include <QString>
#include <memory>

class QMessageBox;

namespace platform {

std::unique_ptr<QMessageBox> MakeMessageBox(const QString &text, MsgButtons buttons,
                                            const QString &title);

}   // namespace platform
