// The program's shared state: one set of process-wide variables that every window reads and
// writes. A dialog's whole interface is the variables set before it is shown, the current rows and
// indexes of the shared table cursors, and what it leaves in them when it returns.
#pragma once

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/component.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace app {

struct AppState {
    // Dialog protocol.
    bool DialogResult = false;
    bool AddMode = false;
    bool PickMode = false;
    QString PickKey;

    // Working context. BaseFolder keeps the program's own form ("c:\Tavrin-cpt\"); files are
    // reached through platform::NativePath().
    QString BaseFolder;
    QString DossierFolder;
    QString DossierCode;
    int CurrentFiscalYear = 0;
    bool FiscalYearOpen = false;
    QString JournalCode;
    int EntryMonth = 0;
    int EntryYear = 0;
    bool ShowValidated = false;
    bool PreferVoucherModels = false;

    // Hand-offs between two windows.
    QString FecFileName;
    QString RmeFileName;
    int FecFiscalYear = 0;
    QString BankLineCaption;
    int BankLineType = 0;
    QDate DialogDate;
    QDate FiscalYearStart;
    QDate FiscalYearEnd;
    bool PrintPortrait = false;
    bool CloseAfterBackup = false;

    // Databases. Declared before the cursors so that the cursors go first when the state ends.
    std::unique_ptr<platform::db::Database> DbControl;
    std::unique_ptr<platform::db::Database> DbDossier;
    std::unique_ptr<platform::db::Database> DbTemplate;
    bool ControlDbOpen = false;
    bool DossierDbOpen = false;

    // Control database cursors.
    std::unique_ptr<platform::db::Recordset> RsAgent;
    std::unique_ptr<platform::db::Recordset> RsDossier;
    std::unique_ptr<platform::db::Recordset> RsSauv;
    // Dossier database cursors.
    std::unique_ptr<platform::db::Recordset> RsAjb;
    std::unique_ptr<platform::db::Recordset> RsCrab;
    std::unique_ptr<platform::db::Recordset> RsCrabr;
    std::unique_ptr<platform::db::Recordset> RsA2035;
    std::unique_ptr<platform::db::Recordset> RsExo;
    std::unique_ptr<platform::db::Recordset> RsPlancpt;
    std::unique_ptr<platform::db::Recordset> RsSoldcpt;
    std::unique_ptr<platform::db::Recordset> RsTypecr;
    std::unique_ptr<platform::db::Recordset> RsEcr;
    std::unique_ptr<platform::db::Recordset> RsMoyenpaiement;
    std::unique_ptr<platform::db::Recordset> RsEntete;
    std::unique_ptr<platform::db::Recordset> RsFic;

    // Start-up, library and help.
    double AppVersion = 0;
    bool PaymentTableCreated = false;
    bool UpgradingDossier = false;
    std::unique_ptr<platform::Component> GenLib;
    QString HelpPage;
    QString HelpTarget;
};

// The one state of the process.
AppState &St();

// The shared cursor behind `cursor`; a cursor that is not open is an error (DbError), not a crash.
platform::db::Recordset &Rs(const std::unique_ptr<platform::db::Recordset> &cursor);

// The bookmark of the current row of `rs`, none when it stands on no row.
std::optional<qint64> CurrentRow(const platform::db::Recordset &rs);

// Puts every variable back to its starting value, closing what is open (tests, between cases).
void ResetState();

}   // namespace app
