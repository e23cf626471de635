// Running an outside program and waiting for it.
#include "platform/system/run_program.h"

#include <QProcess>

namespace platform {

int RunProgram(const ProgramRun &run)
{
    QProcess process;
    process.setProgram(run.program);
    process.setArguments(run.args);
    // What it prints is of no use to the user; it must not fill a pipe nobody reads.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(run.errors ? QProcess::SeparateChannels
                                             : QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted())
        return -1;
    process.write(run.input);
    process.closeWriteChannel();
    if (!process.waitForFinished(run.timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (run.errors)
        *run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

}   // namespace platform
