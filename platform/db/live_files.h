// The files the program lives on (its databases) as a copy meets them: a copy must never take
// the name of one of them, whatever the path that leads there. The same folder can be reached
// through another file system (a share of the home, a mount of it again) that shows its files
// under numbers of its own, so the folder itself is asked first: a probe made in it and looked
// for beside the live files. The numbers come second, for a name that gives a live file from
// elsewhere (a link to it).
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// The file of `live` (native paths) that a file given the name `to` would replace: one of the
// same name in the folder of `to`, however that folder is reached (a probe made there is seen in
// the live file's folder), or the file `to` gives already (the same device and the same number
// on it: a link to it). Empty when there is none. A folder that takes no probe (missing, read
// only) is judged by the numbers alone: nothing can be written there either.
QString LiveFileAt(const QString &to, const QStringList &live);

}   // namespace platform::db
