// A fresh temporary drive root for one test: "c:\" points into it while the object lives.
#pragma once

#include "platform/system/paths.h"

#include <QDir>
#include <QTemporaryDir>

namespace testsupport {

class TempDrive {
public:
    TempDrive() : previous_(platform::DriveRoot()) { platform::SetDriveRoot(dir_.path()); }
    ~TempDrive() { platform::SetDriveRoot(previous_); }
    TempDrive(const TempDrive &) = delete;
    TempDrive &operator=(const TempDrive &) = delete;

    QString path() const { return dir_.path(); }
    // Native path of a file under the root, e.g. file("Tavrin-cpt/tavctl.mdb").
    QString file(const QString &relative) const { return QDir(dir_.path()).filePath(relative); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

}   // namespace testsupport
