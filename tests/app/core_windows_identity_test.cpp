// The identity window Frs and its rules without it, and the print orientation dialog Fpl.
#include "app/database_open.h"
#include "app/fields.h"
#include "app/identity.h"
#include "app/window_registry.h"
#include "app/windows/identity_window.h"
#include "app/windows/print_orientation_dialog.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

namespace {

using app::St;
using testsupport::Press;
using testsupport::Type;

// Tests the identity window Frs, the identity rules it applies, and the print orientation dialog
// Fpl. The fixture makes dossier A1, opens its database and creates GenLib before each test.
// Stored reads one field of the first header row after a window has written it. On OK, the two
// names lose their outer blanks, ad3 and ape are upper-cased, and the postal code box drops
// letters. "Annuler" and a blank name write nothing. Other tests check CheckIdentity and
// SaveIdentity without the window, the focus moves made by Enter, Up and Down, and what Fpl leaves
// in PrintPortrait.
class IdentityWindow : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        MakeDossier(QStringLiteral("A1"));
        // A failed ASSERT here ends SetUp, and the test body is then skipped instead of running on
        // no database.
        ASSERT_TRUE(app::OpenDossierDatabase());
        testsupport::CreateGenLib();
    }

    static QString Stored(const char *field)
    {
        auto &entete = *St().RsEntete;
        // Moving to the first row on every call makes the read independent of where a window left
        // the cursor.
        entete.MoveFirst();
        return entete.Text(QLatin1String(field));
    }
};

TEST_F(IdentityWindow, OkTrimsTheNamesOnlyAndAnnulerWritesNothing)
{
    {
        // The scope destroys this window before the stored values are checked, so they come from
        // the record and not from the boxes.
        app::Frs w;
        w.Load();
        w.show();
        EXPECT_EQ(w.Caption(), QStringLiteral("Raison sociale"));
        EXPECT_EQ(w.nom->Text(), QString());
        Type(w.nom, QStringLiteral("  Dr Lune  "));
        Type(w.nomc, QStringLiteral(" Cabinet du Dr Lune "));
        Type(w.Adr3, QStringLiteral(" paris "));
        Type(w.Text3, QStringLiteral("123 456 789"));
        Type(w.Cpost, QStringLiteral("75a01"));   // the postal code box takes no letter
        Type(w.Text4, QStringLiteral("8621z"));
        Press(w.Command1);
        EXPECT_TRUE(St().DialogResult);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(Stored("nom"), QStringLiteral("Dr Lune"));
    EXPECT_EQ(Stored("nomc"), QStringLiteral("Cabinet du Dr Lune"));
    // ad3 is upper-cased but keeps its blanks: " paris " becomes " PARIS ", while "  Dr Lune  "
    // loses its blanks.
    EXPECT_EQ(Stored("ad3"), QStringLiteral(" PARIS "));
    EXPECT_EQ(Stored("siren"), QStringLiteral("123 456 789"));
    // The box dropped the letter typed into "75a01", so four digits are stored.
    EXPECT_EQ(Stored("cp"), QStringLiteral("7501"));
    EXPECT_EQ(Stored("ape"), QStringLiteral("8621Z"));

    // A new window shows what the first one saved, including the blanks kept around ad3.
    app::Frs w;
    w.Load();
    w.show();
    EXPECT_EQ(w.nom->Text(), QStringLiteral("Dr Lune"));
    EXPECT_EQ(w.Adr3->Text(), QStringLiteral(" PARIS "));
    Type(w.nom, QStringLiteral("xx"));
    Type(w.Text5, QStringLiteral("FR00"));
    // Command2 is "Annuler": neither the changed name nor the VAT number typed into Text5 reaches
    // the record.
    Press(w.Command2);
    EXPECT_FALSE(St().DialogResult);
    EXPECT_EQ(Stored("nom"), QStringLiteral("Dr Lune"));
    EXPECT_EQ(Stored("notva"), QString());
}

TEST_F(IdentityWindow, ANameOfBlanksIsRefused)
{
    testsupport::ScriptedUi ui;
    // Two refusals are expected: one for the empty name at the first press, and one for the name
    // typed as blanks.
    ui.expectMessage(QStringLiteral("LE NOM DOIT ETRE SAISI"));
    ui.expectMessage(QStringLiteral("LE NOM DOIT ETRE SAISI"));
    app::Frs w;
    w.Load();
    w.show();
    St().DialogResult = false;
    Press(w.Command1);
    Type(w.nom, QStringLiteral("   "));
    Type(w.nomc, QStringLiteral("Complet"));
    Press(w.Command1);
    // A refused name keeps the window open with what was typed, and stores nothing.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.nomc->Text(), QStringLiteral("Complet"));
    EXPECT_EQ(Stored("nomc"), QString());
    // The refusal is shown without a title.
    EXPECT_TRUE(ui.messages().at(0).title.isEmpty());
}

// Without the window: only the name may not be blank, and only the two names lose their blanks.
TEST_F(IdentityWindow, RulesCheckTheNameAndTrimTheNamesOnly)
{
    namespace f = app::fields;
    // An empty refusal string means the identity is accepted: " X " passes, while "" and "   " get
    // the same message.
    const struct {
        const char *name;
        QString refusal;
    } cases[] = {
        {"", QStringLiteral("LE NOM DOIT ETRE SAISI")},
        {"   ", QStringLiteral("LE NOM DOIT ETRE SAISI")},
        {" X ", QString()},
    };
    for (const auto &c : cases) {
        // nomc is always "C", so only nom decides the result.
        EXPECT_EQ(app::CheckIdentity(
                      {{f::nomc, QStringLiteral("C")}, {f::nom, QString::fromLatin1(c.name)}}),
                  c.refusal)
            << c.name;
    }

    // The header is put on its first row before saving, because Stored reads that row.
    St().RsEntete->MoveFirst();
    app::SaveIdentity({{f::nom, QStringLiteral(" Dr Lune ")},
                       {f::nomc, QStringLiteral(" Cabinet ")},
                       {f::ad3, QStringLiteral(" PARIS ")}});
    EXPECT_EQ(Stored("nom"), QStringLiteral("Dr Lune"));
    EXPECT_EQ(Stored("nomc"), QStringLiteral("Cabinet"));
    EXPECT_EQ(Stored("ad3"), QStringLiteral(" PARIS "));
}

TEST_F(IdentityWindow, EnterAndUpFollowTheBoxOrder)
{
    app::Frs w;
    w.Load();
    w.show();
    struct Case {
        platform::TextBox *app::Frs::*from;
        Qt::Key key;
        QWidget *expected;
    };
    // Return and Down from Text4 both reach Text5, and Return from Text5 reaches OK. Up on nom or
    // nomc leaves the focus where it is, Up from Adr1 goes back to nomc, and Return from Cpost
    // goes to Adr3.
    const Case cases[] = {
        {&app::Frs::Text4, Qt::Key_Return, w.Text5},    {&app::Frs::Text4, Qt::Key_Down, w.Text5},
        {&app::Frs::Text5, Qt::Key_Return, w.Command1}, {&app::Frs::nom, Qt::Key_Up, w.nom},
        {&app::Frs::nomc, Qt::Key_Up, w.nomc},          {&app::Frs::Adr1, Qt::Key_Up, w.nomc},
        {&app::Frs::Cpost, Qt::Key_Return, w.Adr3},
    };
    for (const Case &c : cases) {
        // The member pointer is resolved against this window, so the table can name boxes before
        // any focus moves.
        platform::TextBox *box = w.*c.from;
        Type(box, QString());
        QTest::keyClick(box, c.key);
        // The focus change is processed before the focus widget is read.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.expected)
            << box->objectName().toStdString() << " key " << c.key;
    }
}

TEST(PrintOrientation, ContinueWaitsForAChoiceAndAnnulerKeepsThePreviousOne)
{
    // Resetting before and after keeps the PrintPortrait and DialogResult of this test out of
    // other tests.
    app::ResetState();
    testsupport::ScriptedUi ui;
    app::RegisterCoreWindows();
    struct Step {
        int option;   // -1: none clicked
        bool cont;    // "Continue", else "Annuler"
        bool result;
        bool portrait;
    };
    // Traced: no choice then "Annuler" gives false, with portrait still false. Option 0 then
    // Continue gives portrait. Option 1 then "Annuler" keeps portrait. Option 1 then Continue
    // gives landscape. Option 0 then "Annuler" keeps landscape.
    const Step steps[] = {
        {-1, false, false, false}, {0, true, true, true},    {1, false, false, true},
        {1, true, true, false},    {0, false, false, false},
    };
    for (const Step &s : steps) {
        ui.onShow(QStringLiteral("Fpl"), [&s](QWidget *widget) {
            auto &w = *qobject_cast<app::Fpl *>(widget);
            EXPECT_EQ(w.Caption(), QStringLiteral("Choix Portrait Paysage"));
            // Every showing starts with no option chosen and Continue disabled, even after an
            // earlier choice.
            EXPECT_FALSE(w.Option1[0]->Value());
            EXPECT_FALSE(w.Option1[1]->Value());
            EXPECT_FALSE(w.Command2->Enabled());
            // Pressing the disabled Continue must not close the dialog.
            Press(w.Command2);
            EXPECT_TRUE(w.isVisible());
            if (s.option >= 0) {
                w.Option1[s.option]->click();
                EXPECT_TRUE(w.Command2->Enabled());
            }
            Press(s.cont ? w.Command2 : w.Command1);
            EXPECT_FALSE(w.IsLoaded());
        });
        // The result is preset to the opposite of the expected one, so the check proves the dialog
        // wrote it.
        St().DialogResult = !s.result;
        ASSERT_TRUE(app::ShowWindow(QStringLiteral("Fpl")));
        EXPECT_EQ(St().DialogResult, s.result);
        EXPECT_EQ(St().PrintPortrait, s.portrait);
    }
    app::ResetState();
}

}   // namespace
