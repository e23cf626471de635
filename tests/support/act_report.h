// A folder's acts tried at every position of the disk (act_faults.h), each told on the test's
// output and in its record as "N positions, T tried: B before, A after"; and the frame they
// share.
#pragma once

#include "support/act_faults.h"

#include <gtest/gtest.h>
#include <iostream>

namespace testsupport {

// An act on the files of `folder`, the books of `dossierFile` checked, the messages shown being
// those `messages` records (the fixture's message box); close, open and run are the caller's.
inline Act ActOn(const QString &name, const QString &folder, const QString &dossierFile,
                 QStringList &messages)
{
    Act act;
    act.name = name;
    act.folder = folder;
    act.dossierFile = dossierFile;
    act.messages = [&messages] { return messages; };
    act.clearMessages = [&messages] { messages.clear(); };
    return act;
}

inline void TryEachAct(std::initializer_list<const Act *> acts, int most = 40)
{
    for (const Act *act : acts) {
        const ActFaultsTried tried = TryEveryPosition(*act, most);
        const QString figures = QStringLiteral("%1 positions, %2 tried: %3 before, %4 after")
                                    .arg(tried.positions)
                                    .arg(tried.tried)
                                    .arg(tried.before)
                                    .arg(tried.after);
        ::testing::Test::RecordProperty(act->name.toStdString(), figures.toStdString());
        std::cout << act->name.toStdString() << ": " << figures.toStdString() << '\n';
    }
}

}   // namespace testsupport
