// Running an outside program and waiting for it: the program and its arguments as a list (never
// a shell command line), text handed on its standard input, and its exit status.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

struct ProgramRun {
    QString program;
    QStringList args;
    QByteArray input;        // written to its standard input, which is then closed
    int timeoutMs = 30000;   // a program still running then is stopped
    // When given, receives what the program wrote on its error output (else that goes to ours).
    QString *errors = nullptr;
};

// The exit status of the program; -1 when it could not start, crashed or ran over its time.
int RunProgram(const ProgramRun &run);

}   // namespace platform
