// The generated big year opened as the program opens a dossier.
#include "bench/session.h"

#include "app/database_open.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/system/component.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <stdexcept>

namespace bench {

namespace {

// The dossier code, used both in the dossier path and in DossierCode on opening.
const char *const Code = "BY";

// The pristine dossier sits at the temporary root, outside the dossier folder, so Reset can copy
// it back over a changed file.
QString PristineFile(const QTemporaryDir &root)
{
    return root.filePath(QStringLiteral("written.mdb"));
}

}   // namespace

// The drive root must be set first, so that DossierFile resolves under the temporary folder; the
// dossier folder is created, the pristine file written, and Reset then copies it into place.
BigYearSession::BigYearSession(const BigYear &year) : year_(year)
{
    platform::SetDriveRoot(root_.path());
    QDir().mkpath(QFileInfo(DossierFile()).path());
    lines_ = WriteBigYearDossier(PristineFile(root_), year_);
    Reset();
}

BigYearSession::~BigYearSession()
{
    Close();
}

QString BigYearSession::DossierFile() const
{
    return platform::NativePath(
        QStringLiteral("c:\\Tavrin-cpt\\%1\\tavcptdb.mdb").arg(QLatin1String(Code)));
}

void BigYearSession::Reset()
{
    Close();
    QFile::remove(DossierFile());
    // QFile::copy refuses to overwrite, which is why the old file is removed just above.
    if (!QFile::copy(PristineFile(root_), DossierFile()))
        throw std::runtime_error("cannot copy the generated dossier");
}

bool BigYearSession::Open()
{
    // Closing first lets Open be called on an already open session.
    Close();
    app::AppState &s = app::St();
    s.BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
    s.DossierCode = QLatin1String(Code);
    s.DossierFolder = s.BaseFolder + s.DossierCode + QLatin1Char('\\');
    if (!app::OpenDossierDatabase())
        return false;
    // The full check that follows the opening holds the file until it ends; the operations
    // measured on the session must not wait for it (bench_open measures it).
    s.DbDossier->WaitForCheck();
    s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    s.RsExo->SetIndex(QStringLiteral("exo01"));
    // Puts RsExo on the working year's row through the exo01 index.
    s.RsExo->Seek(QStringLiteral("="), {year_.numex});
    s.CurrentFiscalYear = year_.numex;
    s.JournalCode = QStringLiteral("DP");
    return true;
}

void BigYearSession::Close()
{
    // The database is closed only when open, but the state is reset every time.
    if (app::St().DbDossier)
        app::CloseDossierDatabase();
    app::ResetState();
}

// Counts the lines per account, then keeps the first account in `accounts` with the highest count:
// ties go to the earlier one, and an empty `accounts` gives an empty string. With counts A=3 and
// B=3, A is returned.
QString BusiestAccount(const QList<EntryLine> &lines, const QStringList &accounts)
{
    QHash<QString, int> perAccount;
    for (const EntryLine &l : lines)
        ++perAccount[l.numcp];
    QString busiest;
    for (const QString &account : accounts) {
        if (busiest.isEmpty() || perAccount.value(account) > perAccount.value(busiest))
            busiest = account;
    }
    return busiest;
}

}   // namespace bench
