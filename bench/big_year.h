// A large generated dossier for the benchmarks: one fiscal year of entry lines (100,000 by
// default) on the accounts of the delivered chart, written as the program writes a dossier
// database: the template's rows, the year with its counters, every line with all its fields, the
// account totals, a few bank accounts under reconciliation with their monthly statements, the
// identity row and a few voucher models. The same seed always gives the same dossier.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <chrono>

namespace bench {

struct BigYear {
    int lines = 100000;
    int numex = 1;     // fiscal year number
    int year = 2023;   // the year runs from January to December of this calendar year
    quint32 seed = 2012;
};

// One entry line with every field of table ecr.
struct EntryLine {
    qint64 numex = 0;
    QString jocod;
    qint64 pinum = 0;
    qint64 brnum = 0;
    QString numcp;
    QDate ecdat;
    qint64 ecday = 0;
    qint64 joan = 0;
    qint64 jomois = 0;
    QString eclib;
    qint64 cents = 0;   // ecmon in whole cents
    QString ecsdc;
    QString refpi;
    qint64 mp = 0;
    QDate datpi;
    QDate opdat;
    bool bval = false;
    QDate datval;
    bool bbanq = false;
    QDate banqd;
    qint64 banqt = 0;
    qint64 numr = 0;
};

// Bank accounts of the generated lines, and those of them under reconciliation.
QStringList BankAccounts();
QStringList ReconciledAccounts();

// The lines of the year in piece order (journal "DP" two pieces in three, "RC" the rest; each
// piece a bank line carrying the piece's total, then 1 to 5 lines on expense or receipt
// accounts). December's lines are drafts, the months before are validated.
QList<EntryLine> GenerateLines(const BigYear &year);

// Field names of table ecr in the order of EntryLineValues, and the values of one line as the
// table cursors take them (amount in euros as a double).
QStringList EntryLineFields();
QVariantList EntryLineValues(const EntryLine &line);

// Native path of the dossier template written by the build.
QString DossierTemplatePath();

// Writes a dossier database at nativePath (which must not exist) from a copy of the dossier
// template, with the lines of GenerateLines(year) and everything that follows from them.
// Returns the lines written. Throws std::runtime_error on failure.
QList<EntryLine> WriteBigYearDossier(const QString &nativePath, const BigYear &year = {});

// Milliseconds since a point of the steady clock.
using Clock = std::chrono::steady_clock;
inline double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}   // namespace bench
