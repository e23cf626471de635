// A file of the FEC (the file or its notice) as it is written: under a temporary name of the
// program's own beside its final name, synced, then put in place over the final name only once
// whole. A failure is told in the program's words: the cause (a full disk or a write error) and
// the file's full path.
#pragma once

#include "platform/system/write_back.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace exchange {

// The temporary files of the final names `names` that a generation cut short left in `base`
// (nothing else: a user's copy beside the file stays).
void RemoveFecLeftovers(const QDir &base, const QStringList &names);

class FecOutput {
public:
    FecOutput(const QDir &base, const QString &name);
    // A temporary file not put in place is removed.
    ~FecOutput();
    FecOutput(const FecOutput &) = delete;
    FecOutput &operator=(const FecOutput &) = delete;

    // Each false once the file failed; error() then says why.
    bool open();
    bool write(const QByteArray &bytes);
    // Starts the writing to the disk of what is written so far, without waiting.
    void startWriteBack();
    bool sync();
    // Puts the whole file in place under its final name; a file that held the name goes aside,
    // under a temporary name, until keep() drops it or takeBack() puts it back.
    bool commit();
    // The file put in place stays: the one it replaced is dropped.
    void keep();
    // Undoes commit(): the final name holds again what it held before (nothing, or the earlier
    // file). False when the system refused.
    bool takeBack();
    // Drops the temporary file; a file of the final name stays as it was.
    void cancel();

    // "Ecriture impossible du fichier <full path> : disque plein." (or "erreur d'écriture.").
    QString error() const;

private:
    bool failed(platform::WriteFault fault);

    QString path_;
    QString aside_;   // the earlier file of the final name, while commit() is not settled
    bool placed_ = false;
    QFile file_;
    platform::WriteFault fault_ = platform::WriteFault::WriteError;
};

}   // namespace exchange
