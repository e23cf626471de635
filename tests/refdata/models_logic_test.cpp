// Voucher models without windows: the checks before a save, the row written, the list and line
// grids, the search, the dialog's list texts.
#include "app/money.h"
#include "models_fixture.h"
#include "platform/grid/flexgrid.h"
#include "refdata/voucher_model_grid.h"
#include "refdata/voucher_models.h"

#include <functional>

namespace {

using modelstest::Balanced;
using modelstest::Line;
using refdata::ModelForm;
using refdata::ModelLine;
using refdata::Side;

// Voucher model logic on the D1 dossier, with no windows. Check passes the chart recordset and the
// models recordset to CheckModel.
class VoucherModels : public modelstest::ModelsFixture {
protected:
    // The amount goes only into the box of the chosen side; the other box keeps the ModelLine
    // default. The default amount "0000.00" is the same text that AmountBoxText(0) gives.
    static ModelLine Used(const char *account, Side side, const char *amount = "0000.00")
    {
        ModelLine line;
        line.account = QString::fromLatin1(account);
        line.side = side;
        (side == Side::Debit ? line.debit : line.credit) = QString::fromLatin1(amount);
        return line;
    }

    // A valid new model: 606100 debit 12.5, 512100 credit.
    static ModelForm Valid()
    {
        ModelForm m;
        m.code = QStringLiteral("ACHAT");
        m.label = QStringLiteral("ACHAT FOURNITURES");
        m.lines[0] = Used("606100", Side::Debit, "12.5");
        m.lines[1] = Used("512100", Side::Credit);
        return m;
    }

    QString Check(const ModelForm &m, bool adding = true)
    {
        // An empty string means the model is accepted; any other text is the refusal message.
        return refdata::CheckModel(m, adding, *app::St().RsPlancpt, Typecr());
    }
};

TEST_F(VoucherModels, ChecksRefuseInTheirOrder)
{
    // LOYER is stored so that the code cases have a code to collide with.
    AddModel(QStringLiteral("LOYER"), QStringLiteral("LOYER"), QString(), Balanced());
    const QString sides = QString::fromUtf8(
        "Votre écriture ne contient que des débits ou que des crédits ou ni débits ni crédits!");
    const QString wrongLine = QString::fromUtf8(
        "N° Compte erroné ou zone débit / crédit non initialisée");
    struct Case {
        const char *name;
        std::function<void(ModelForm &)> change;
        bool adding;
        QString expected;
    };
    // Each case changes one thing in Valid and expects the first refusal that change triggers. A
    // line with no side, a summary account such as 60, and an account missing from the chart all
    // give wrongLine. An emptied account box gives " n'est pas un compte valide", unlike a default
    // unused line. The code is compared trimmed on an add, and is not checked at all when
    // changing.
    const QList<Case> cases{
        {"valid", [](ModelForm &) {}, true, QString()},
        {"account with no side chosen",
         [](ModelForm &m) { m.lines[2].account = QStringLiteral("606400"); }, true, wrongLine},
        {"summary account, before the account check",
         [](ModelForm &m) { m.lines[2] = Used("60", Side::Debit); }, true, wrongLine},
        {"account missing from the chart",
         [](ModelForm &m) { m.lines[2] = Used("999999", Side::Debit); }, true, wrongLine},
        {"amount on a line not used",
         [](ModelForm &m) { m.lines[3].credit = refdata::ZeroAmount(); }, true,
         QString::fromUtf8("zone débit ou crédit positionnée sans compte défini !")},
        {"blank code", [](ModelForm &m) { m.code = QStringLiteral("  "); }, true,
         QString::fromUtf8("Code à définir !")},
        {"existing code, blanks around", [](ModelForm &m) { m.code = QStringLiteral(" LOYER "); },
         true, QString::fromUtf8("code déjà existant !")},
        {"existing code when changing", [](ModelForm &m) { m.code = QStringLiteral("LOYER"); },
         false, QString()},
        {"emptied account box", [](ModelForm &m) { m.lines[4].account.clear(); }, true,
         QStringLiteral(" n'est pas un compte valide")},
        {"no line used", [](ModelForm &m) { m.lines = {}; }, true, sides},
        {"debits only", [](ModelForm &m) { m.lines[1] = Used("512100", Side::Debit); }, true,
         sides},
    };
    for (const Case &c : cases) {
        ModelForm m = Valid();
        c.change(m);
        // Each case starts from a fresh Valid, so no change carries over into the next case.
        EXPECT_EQ(Check(m, c.adding), c.expected) << c.name;
    }
}

TEST_F(VoucherModels, CodeCheckKeepsTheCurrentModel)
{
    AddModel(QStringLiteral("A"), QStringLiteral("A"), QString(), Balanced());
    const qint64 b = AddModel(QStringLiteral("B"), QStringLiteral("B"), QString(), Balanced());
    // B is current before the check. The check seeks A by code and must put the cursor back on B,
    // whether or not it finds the code.
    Typecr().SetBookmark(b);
    ModelForm m = Valid();
    m.code = QStringLiteral("A");
    EXPECT_EQ(Check(m), QString::fromUtf8("code déjà existant !"));
    EXPECT_EQ(CurrentCode(), QStringLiteral("B"));
    m.code = QStringLiteral("NEW");
    EXPECT_EQ(Check(m), QString());
    EXPECT_EQ(CurrentCode(), QStringLiteral("B"));
}

TEST_F(VoucherModels, SaveWritesTheRowAndLeavesItCurrent)
{
    AddModel(QStringLiteral("ZZZ"), QStringLiteral("OTHER"), QString(), Balanced());
    ModelForm m = Valid();
    // Code and label are written trimmed: " ACHAT " becomes ACHAT, and the label loses its
    // trailing blanks.
    m.code = QStringLiteral(" ACHAT ");
    m.label = QStringLiteral("ACHAT FOURNITURES  ");
    m.journal = QStringLiteral("DP");
    m.mp = 4;
    m.delay = 30;
    // "-3" stays negative and is stored as -300 cents.
    m.lines[2] = Used("606400", Side::Debit, "-3");
    refdata::SaveModel(m, true, 0, Typecr());
    auto &t = Typecr();
    EXPECT_EQ(CurrentCode(), QStringLiteral("ACHAT"));
    EXPECT_EQ(t.Text(QStringLiteral("libec")), QStringLiteral("ACHAT FOURNITURES"));
    EXPECT_EQ(t.Text(QStringLiteral("journal")), QStringLiteral("DP"));
    EXPECT_EQ(t.Int(QStringLiteral("mp")), 4);
    EXPECT_EQ(t.Int(QStringLiteral("delai")), 30);
    const QList<Line> expected{{"606100", "D", 1250}, {"512100", "C", 0}, {"606400", "D", -300},
                               {"", "D", 0},          {"", "D", 0},       {"", "D", 0}};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(t.Text(QStringLiteral("nocp%1").arg(k)),
                  QString::fromLatin1(expected[k - 1].account))
            << k;
        EXPECT_EQ(t.Text(QStringLiteral("sens%1").arg(k)),
                  QString::fromLatin1(expected[k - 1].side))
            << k;
        EXPECT_EQ(t.Cents(QStringLiteral("mont%1").arg(k)), expected[k - 1].cents) << k;
    }

    // Read back as the dialog shows it, then changed: the code stays, the row is the same.
    const ModelForm read = refdata::ReadModel(t);
    // Read back, 1250 cents shows as "12.50". The side not chosen shows NoAmount, a chosen side at
    // zero shows ZeroAmount, and an empty account shows UnusedAccount with side None.
    EXPECT_EQ(read.lines[0].debit, QStringLiteral("12.50"));
    EXPECT_EQ(read.lines[0].credit, refdata::NoAmount());
    EXPECT_EQ(read.lines[1].credit, refdata::ZeroAmount());
    EXPECT_EQ(read.lines[1].side, Side::Credit);
    EXPECT_EQ(read.lines[3].account, refdata::UnusedAccount());
    EXPECT_EQ(read.lines[3].side, Side::None);
    const qint64 bookmark = t.Bookmark();
    ModelForm changed = read;
    changed.code = QStringLiteral("IGNORED");
    changed.label = QStringLiteral("CHANGED");
    changed.lines[0] = Used("606100", Side::Credit);
    // The cursor is moved away on purpose, because SaveModel must return to the row given by
    // bookmark.
    t.MoveFirst();
    refdata::SaveModel(changed, false, bookmark, t);
    // The row is changed in place: same bookmark, code still ACHAT although the form says IGNORED,
    // and still two rows (ZZZ and ACHAT).
    EXPECT_EQ(t.Bookmark(), bookmark);
    EXPECT_EQ(CurrentCode(), QStringLiteral("ACHAT"));
    EXPECT_EQ(t.Text(QStringLiteral("libec")), QStringLiteral("CHANGED"));
    EXPECT_EQ(t.Text(QStringLiteral("sens1")), QStringLiteral("C"));
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(VoucherModels, DeleteTakesTheCurrentModelOnly)
{
    AddModel(QStringLiteral("A"), QStringLiteral("UN"), QString(), Balanced());
    AddModel(QStringLiteral("B"), QStringLiteral("DEUX"), QString(), Balanced());
    auto &t = Typecr();
    // Deleting the first row leaves one row, and the new first row holds a different model.
    t.MoveFirst();
    const QString first = CurrentCode();
    refdata::DeleteModel(t);
    EXPECT_EQ(t.RecordCount(), 1);
    t.MoveFirst();
    EXPECT_NE(CurrentCode(), first);
}

TEST_F(VoucherModels, NullFieldsReadAsALineNotUsedAndNoJournal)
{
    auto &t = Typecr();
    t.AddNew();
    t.SetField(QStringLiteral("typec"), QStringLiteral("NUL"));
    t.SetField(QStringLiteral("nocp1"), QStringLiteral("606100"));
    t.SetField(QStringLiteral("sens1"), QStringLiteral("D"));
    t.Update();
    t.SetBookmark(t.LastModified());
    const ModelForm m = refdata::ReadModel(t);
    EXPECT_EQ(m.journal, QString());
    EXPECT_EQ(m.mp, 0);
    EXPECT_EQ(m.lines[0].debit, refdata::ZeroAmount());
    EXPECT_EQ(m.lines[1].side, Side::None);
}

TEST(VoucherModelTexts, AmountBoxCents)
{
    // Only the leading number is read: "12abc" gives 1200, text with no number gives 0, and
    // "1.005" gives 100.5 cents, rounded up to 101.
    const QList<std::pair<const char *, qint64>> cases{
        {"12.5", 1250}, {"-3", -300},   {"0000.00", 0},          {"////////", 0}, {"", 0},
        {".05", 5},     {"+7.10", 710}, {"123456.78", 12345678}, {"1.005", 101},  {"12abc", 1200},
    };
    for (const auto &[text, cents] : cases)
        EXPECT_EQ(app::LeadingAmountCents(QString::fromLatin1(text)), cents) << text;
    EXPECT_EQ(refdata::AmountBoxText(0), QStringLiteral("0000.00"));
    // 50 cents shows as ".50", with no zero before the point.
    EXPECT_EQ(refdata::AmountBoxText(50), QStringLiteral(".50"));
}

TEST_F(VoucherModels, ListEntriesAndStartChoices)
{
    const QStringList payments = refdata::PaymentEntries(*app::St().RsMoyenpaiement);
    ASSERT_EQ(payments.size(), 10);
    // The template dossier holds ten payment methods. Entry 0 is "0 tout moyen", and entries 4 and
    // 9 carry the numbers 4 and 9.
    EXPECT_EQ(payments.at(0), QStringLiteral("0 tout moyen"));
    EXPECT_EQ(payments.at(4), QString::fromUtf8("4 Chèque"));
    EXPECT_EQ(refdata::PaymentEntryIndex(payments, 4), 4);
    // A method number with no entry gives index 0, "tout moyen".
    EXPECT_EQ(refdata::PaymentEntryIndex(payments, 12), 0);
    EXPECT_EQ(refdata::PaymentOfEntry(payments.at(9)), 9);
    // Delays run from 0 to 150 days, which makes 151 entries; a delay beyond 150 gives index 0.
    EXPECT_EQ(refdata::DelayEntries().size(), 151);
    EXPECT_EQ(refdata::DelayEntries().at(30), QStringLiteral("30 Jours"));
    EXPECT_EQ(refdata::DelayEntryIndex(150), 150);
    EXPECT_EQ(refdata::DelayEntryIndex(151), 0);
    const QStringList journals = refdata::JournalEntries();
    // A blank code gives entry 0, the empty journal, and RC gives entry 1. An unknown code such as
    // XX gives index 2, the entry JournalOfEntry reads as DP.
    EXPECT_EQ(refdata::JournalEntryIndex(QStringLiteral("  ")), 0);
    EXPECT_EQ(refdata::JournalEntryIndex(QStringLiteral("RC")), 1);
    EXPECT_EQ(refdata::JournalEntryIndex(QStringLiteral("XX")), 2);
    EXPECT_EQ(refdata::JournalOfEntry(journals.at(0)), QString());
    EXPECT_EQ(refdata::JournalOfEntry(journals.at(2)), QStringLiteral("DP"));
}

TEST_F(VoucherModels, ListShowsTheModelsOfTheJournal)
{
    // The five models cover every journal case: RC, DP, blank, empty and Null.
    AddModel(QStringLiteral("RCX"), QStringLiteral("RECETTE"), QStringLiteral("RC"), Balanced());
    AddModel(QStringLiteral("DPX"), QStringLiteral("DEPENSE"), QStringLiteral("DP"), Balanced());
    AddModel(QStringLiteral("BLANK"), QStringLiteral("BLANC"), QStringLiteral("  "), Balanced());
    AddModel(QStringLiteral("ANY"), QStringLiteral("TOUS"), QString(), Balanced());
    AddModel(QStringLiteral("NUL"), QStringLiteral("NULL"), QVariant(), Balanced());
    platform::FlexGrid mg, mge;
    refdata::InitModelGrids(mg, mge);

    auto codes = [&mg] {
        QStringList c;
        for (int r = 1; r < mg.Rows(); ++r)
            c << mg.TextMatrix(r, 0);
        return c;
    };
    // false filters on journal DP. The DP model and the models with a blank, empty or Null journal
    // are listed, sorted by code; RCX is left out. DPX, the code passed in, lands on row 3.
    auto list = refdata::FillModelList(mg, Typecr(), false, QStringLiteral("DP"),
                                       QStringLiteral("DPX"));
    EXPECT_EQ(codes(), QStringList({"ANY", "BLANK", "DPX", "NUL"}));
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(list.selectRow, 3);
    // The first listed row is bold.
    EXPECT_TRUE(mg.CellFormatAt(1, 0).bold);
    // bookmarks are indexed by grid row, so entry 3 is DPX's row.
    Typecr().SetBookmark(list.bookmarks.at(3));
    EXPECT_EQ(CurrentCode(), QStringLiteral("DPX"));

    // true lists every model, RCX included; with no code given, selectRow is 0.
    list = refdata::FillModelList(mg, Typecr(), true, QStringLiteral("DP"), QString());
    EXPECT_EQ(codes(), QStringList({"ANY", "BLANK", "DPX", "NUL", "RCX"}));
    EXPECT_EQ(mg.TextMatrix(5, 1), QStringLiteral("RECETTE"));
    EXPECT_EQ(list.selectRow, 0);

    // The search: first code beginning with the text; none; nothing to do for a blank text.
    EXPECT_EQ(refdata::FindModelRow(mg, QStringLiteral("B")), 2);
    // The text is trimmed and must match the start of a code. "ANYTHING" fails because it is
    // longer than ANY. A blank text gives -1 and no match gives 0.
    EXPECT_EQ(refdata::FindModelRow(mg, QStringLiteral(" NU ")), 4);
    EXPECT_EQ(refdata::FindModelRow(mg, QStringLiteral("X")), 0);
    EXPECT_EQ(refdata::FindModelRow(mg, QStringLiteral("ANYTHING")), 0);
    EXPECT_EQ(refdata::FindModelRow(mg, QStringLiteral("  ")), -1);

    // Nothing listed: one blank row, nothing left of before.
    list = refdata::FillModelList(mg, Typecr(), false, QStringLiteral("RC"), QString());
    EXPECT_EQ(codes(), QStringList({"ANY", "BLANK", "NUL", "RCX"}));
    // Every model is deleted so that the list can be seen empty.
    while (Typecr().RecordCount() > 0) {
        Typecr().MoveFirst();
        Typecr().Delete();
    }
    list = refdata::FillModelList(mg, Typecr(), false, QStringLiteral("RC"), QString());
    EXPECT_EQ(list.count, 0);
    // An empty list still has the header and one blank row, not bold, with nothing left from the
    // previous fill.
    EXPECT_EQ(mg.Rows(), 2);
    EXPECT_EQ(mg.TextMatrix(1, 0), QString());
    EXPECT_FALSE(mg.CellFormatAt(1, 0).bold);
}

TEST_F(VoucherModels, LinesGridFillsWhatTheModelUses)
{
    AddModel(QStringLiteral("M1"), QStringLiteral("DEUX LIGNES"), QString(),
             {{"606100", "D", 1250}, {"", "D", 0}, {"706100", "C", 0}, {"999999", "D", 5}});
    platform::FlexGrid mg, mge;
    refdata::InitModelGrids(mg, mge);
    SeekModel(QStringLiteral("M1"));
    // The returned text is the code and the label joined by a blank.
    EXPECT_EQ(refdata::ShowModelLines(mge, Typecr(), *app::St().RsPlancpt),
              QStringLiteral("M1 DEUX LIGNES"));
    const QString no = refdata::NoAmount();
    // An unused line shows NoAmount in all four columns. A credit line at 0 shows "0000.00" in the
    // credit column. An account missing from the chart has no label, but its 5 cents still show as
    // ".05".
    const QList<QStringList> rows{
        {"606100", QString::fromUtf8("EAU, GAZ, ÉLECTRICITÉ"), "12.50", no},
        {no, no, no, no},
        {"706100", "HONORAIRES", no, "0000.00"},
        {"999999", no, ".05", no},
        {no, no, no, no},
        {no, no, no, no},
    };
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(mge.TextMatrix(r, c), rows[r - 1][c]) << r << "," << c;
    }
    EXPECT_EQ(mge.TextMatrix(0, 3), QString::fromUtf8("Crédit"));
    EXPECT_EQ(mge.ColWidth(1), 2800);
}

}   // namespace
