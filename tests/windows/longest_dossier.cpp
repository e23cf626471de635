#include "longest_dossier.h"
#include "window_table.h"

#include "app/state.h"
#include "platform/db/recordset.h"
#include "program/all_windows.h"
#include "support/dossier_builder.h"

#include <gtest/gtest.h>

namespace windowstest {
namespace {

using testsupport::PieceSpec;

const QString Bank = QStringLiteral("512100");
// The amount of each piece: an account's total of the three months is the largest of eight
// digits (99999999.99), what the balance windows give their debit and credit columns room for.
// The largest single amount is the screens-and-dossiers test's.
constexpr qint64 Largest = 3333333333;

// The year 1 of the fixture becomes a year from July 2025 to June 2026.
void MakeYearOverTwoCalendarYears()
{
    platform::db::Recordset &exo = *app::St().RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    exo.Seek(QStringLiteral("="), {1});
    ASSERT_FALSE(exo.NoMatch());
    exo.Edit();
    exo.SetField(QStringLiteral("Lib"), QStringLiteral("2025-26"));
    exo.SetField(QStringLiteral("moisd"), 7);
    exo.SetField(QStringLiteral("And"), 2025);
    exo.SetField(QStringLiteral("moisf"), 6);
    exo.SetField(QStringLiteral("anf"), 2026);
    exo.Update();
    testsupport::WorkIn(1);
}

// Every label of the chart 30 characters long, in words as a user writes them.
void GiveEveryAccountALongLabel()
{
    app::AppState &s = app::St();
    s.RsDossier->Edit();
    s.RsDossier->SetField(QStringLiteral("Lib"), QStringLiteral("SCP DUPONT-LAMBERT ET ASSOCIÉS"));
    s.RsDossier->Update();
    platform::db::Recordset &plan = *s.RsPlancpt;
    for (plan.MoveFirst(); !plan.Eof(); plan.MoveNext()) {
        const QString label = plan.Field(QStringLiteral("numcp")).toString() == Bank
                                  ? QStringLiteral("BANQUE COMPTE PROFESSIONNEL 01")
                                  : (plan.Field(QStringLiteral("pclib")).toString()
                                     + QStringLiteral(" - COMPTE DU CABINET PROFESSIONNEL"))
                                        .left(30);
        plan.Edit();
        plan.SetField(QStringLiteral("pclib"), label);
        plan.Update();
    }
}

// A line of the bank alone (a statement line of the previous year, or a bank error).
void AddBankLine(const QDate &date, int kind, int numr)
{
    platform::db::Recordset &ajb = *app::St().RsAjb;
    ajb.AddNew();
    ajb.SetField(QStringLiteral("numex"), 1);
    ajb.SetField(QStringLiteral("numcp"), Bank);
    ajb.SetField(QStringLiteral("numpi"), 1);
    ajb.SetField(QStringLiteral("ecdat"), date);
    ajb.SetCents(QStringLiteral("ecmon"), Largest);
    ajb.SetField(QStringLiteral("ecsdc"), QStringLiteral("C"));
    ajb.SetField(QStringLiteral("banqt"), kind);
    ajb.SetField(QStringLiteral("numr"), numr);
    ajb.Update();
}

// The bank line of each piece takes, in turn, each status a line of the books can have, on the
// statements 1 to 3 and on none.
void SpreadBankStatuses()
{
    platform::db::Recordset &ecr = *app::St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    int status = 0;
    for (ecr.MoveFirst(); !ecr.Eof(); ecr.MoveNext()) {
        if (ecr.Field(QStringLiteral("numcp")).toString() != Bank)
            continue;
        const QDate date = ecr.Field(QStringLiteral("ecdat")).toDate();
        ecr.Edit();
        ecr.SetField(QStringLiteral("bbanq"), true);
        ecr.SetField(QStringLiteral("banqd"), status % 4 < 2 ? date : date.addDays(1));
        ecr.SetField(QStringLiteral("banqt"), status % 4);
        ecr.SetField(QStringLiteral("numr"), -1);
        ecr.Update();
        ++status;
    }
}

}   // namespace

void MakeLongestDossier()
{
    MakeYearOverTwoCalendarYears();
    GiveEveryAccountALongLabel();
    const QStringList labels = {QStringLiteral("HONORAIRES DUPONT-LAMBERT JEAN"),
                                QStringLiteral("CONGRÈS, COLLOQUES, SÉMINAIRES"),
                                QStringLiteral("CHARGES LOCATIVES, COPROPRIÉTÉ")};
    int number = 9990;
    for (int month : {10, 11, 12}) {
        const QDate last = QDate(2025, month, 1).addMonths(1).addDays(-1);
        const QString label = labels[month % 3];
        testsupport::AddPiece(PieceSpec{1,
                                        QStringLiteral("DP"),
                                        ++number,
                                        last,
                                        label,
                                        QStringLiteral("9999999999"),
                                        2,
                                        month == 10,
                                        {{QStringLiteral("618500"), QStringLiteral("D"), Largest},
                                         {Bank, QStringLiteral("C"), Largest}}});
        testsupport::AddPiece(
            PieceSpec{1,
                      QStringLiteral("RC"),
                      number,
                      last.addDays(-1),
                      label,
                      QStringLiteral("FA-2025-99"),
                      1,
                      false,
                      {{Bank, QStringLiteral("D"), Largest},
                       {QStringLiteral("706100"), QStringLiteral("C"), Largest}}});
    }
    PrepareDialogs();
    testsupport::AddStatement(Bank, 0, QDate(2025, 6, 30), Largest, "C");
    testsupport::AddStatement(Bank, 1, QDate(2025, 10, 31), Largest, "D");
    testsupport::AddStatement(Bank, 2, QDate(2025, 11, 30), Largest, "C");
    testsupport::AddStatement(Bank, 3, QDate(2025, 12, 31), Largest, "D");
    SpreadBankStatuses();
    AddBankLine(QDate(2025, 10, 15), 4, -1);
    AddBankLine(QDate(2025, 11, 15), 5, -1);
    OpenOnMonth(LongestMonth, LongestMonthYear);
}

void LongestDossierFixture::SetUp()
{
    DossierFixture::SetUp();
    program::RegisterEveryWindow();
    MakeLongestDossier();
}

void LongestDossierFixture::TearDown()
{
    OpenOnMonth(3, 2012);
    DossierFixture::TearDown();
}

}   // namespace windowstest
