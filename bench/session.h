// The generated big year as the program opens it: a base folder under a temporary drive root, a
// dossier folder holding the year's "tavcptdb.mdb", written once and put back before each
// benchmark that changes it, and the dossier opened with its cursors and working year.
#pragma once

#include "bench/big_year.h"

#include <QTemporaryDir>

namespace bench {

class BigYearSession {
public:
    // Writes the dossier (the year's lines as GenerateLines gives them).
    explicit BigYearSession(const BigYear &year = {});
    ~BigYearSession();

    const BigYear &Year() const { return year_; }
    const QList<EntryLine> &Lines() const { return lines_; }
    // Native path of the dossier file, and a folder for the benchmark's other files.
    QString DossierFile() const;
    QString Folder() const { return root_.path(); }

    // Closes the dossier and puts the freshly written file back.
    void Reset();
    // Opens the dossier as the program does, with the library and the working year (RsExo on
    // its row, CurrentFiscalYear, the expenses journal), once the check that follows the
    // opening has ended. False when it did not open.
    bool Open();
    void Close();

private:
    BigYear year_;
    QTemporaryDir root_;
    QList<EntryLine> lines_;
};

// The bank account with the most lines among `accounts`.
QString BusiestAccount(const QList<EntryLine> &lines, const QStringList &accounts);

}   // namespace bench
