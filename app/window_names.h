// The names under which the windows are registered and opened (RegisterWindow, ShowWindow,
// HasWindow): one constant per window, so that a misspelled name does not compile.
#pragma once

#include <QString>

// A list of names, kept as written: clang-format cannot settle on one layout for it.
// clang-format off
#define APP_WINDOW_NAMES(X) \
    X(Accueil) X(frmdos) X(Frs) X(Fpl) X(Fsauv) X(Csold) X(Mnorme) X(Lexo) X(Plancp) X(Lect) \
    X(Fsm) X(Fsmb) X(Fsais) X(Secr) X(Farrete) X(Farreteg) X(Vjour) X(Vjourd) X(Vgl) X(Vglm) \
    X(Vcomptd) X(L2035) X(V2035) X(Vbal) X(Vbali) X(Frapb1) X(Fecgen) X(Fimportr)
// clang-format on

namespace app::windows {

#define APP_WINDOW_CONSTANT(name) inline const QString name = QStringLiteral(#name);
APP_WINDOW_NAMES(APP_WINDOW_CONSTANT)
#undef APP_WINDOW_CONSTANT

}   // namespace app::windows
