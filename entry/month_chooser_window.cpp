// Fsm and Fsmb: the month choosers.
#include "entry/month_chooser_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/recordset.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace entry {
namespace {

// The choosers' inside, in twips: room for the longest caption of a check box and the buttons.
constexpr int DesignWidth = 5400;
constexpr int DesignHeight = 2700;

}   // namespace

// Command1 stays disabled after LoadMonths until the user clicks a month in the list.
MonthChooser::MonthChooser(const QString &okCaption, const QString &closeCaption, QWidget *parent)
    : platform::Form(parent)
{
    SetCaption(QStringLiteral("Mois de saisie"));
    SetDesignSize(DesignWidth, DesignHeight);
    Frame2 = new platform::Frame(QStringLiteral("Mois de saisie"), this);
    Combo1 = new platform::ComboBox(Frame2);
    Frame1 = new platform::Frame(QString(), this);
    Command1 = new platform::CommandButton(okCaption, Frame1);
    Command2 = new platform::CommandButton(closeCaption, Frame1);
    Command3 = new platform::CommandButton(QStringLiteral("?"), this);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    app::ui::SetBold(Command3, 12);
    Command1->SetDefault(true);   // Enter on the list takes the month
    SetCloseCommand(Command2);

    auto *frame2 = new QVBoxLayout(Frame2);
    frame2->addWidget(Combo1);
    auto *frame1 = new QHBoxLayout(Frame1);
    frame1->addWidget(Command1);
    frame1->addWidget(Command2);
    auto *foot = new QHBoxLayout;
    foot->addWidget(Command3);
    foot->addStretch();
    foot->addWidget(Frame1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addLayout(foot);

    connect(Combo1, &platform::ComboBox::Click, this, [this] { Command1->SetEnabled(true); });
    connect(Command2, &platform::CommandButton::Click, this, &MonthChooser::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
}

void MonthChooser::LoadMonths()
{
    app::AppState &s = app::St();
    s.HelpPage = QStringLiteral("saisie-ecritures.htm");
    const auto &exo = app::Rs(s.RsExo);
    SetCaption((IsExpenses(s.JournalCode) ? QStringLiteral("Saisie des dépenses (")
                                          : QStringLiteral("Saisie des recettes ("))
               + exo.Field(fields::Lib).toString() + QStringLiteral(") :"));
    // ListMonths and Combo1 are filled in the same order, so a list index is also an index into
    // ListMonths.
    ListMonths = YearMonths(exo);
    for (const JournalMonth &m : ListMonths)
        Combo1->AddItem(MonthEntryText(m));
    Command1->SetEnabled(false);
}

bool MonthChooser::TakeChosenMonth()
{
    // ListIndex is negative when no month is chosen; the bounds check also rejects an index past
    // ListMonths.
    const int i = Combo1->ListIndex();
    if (i < 0 || i >= ListMonths.size())
        return false;
    app::St().EntryMonth = ListMonths.at(i).month;
    app::St().EntryYear = ListMonths.at(i).year;
    return true;
}

void MonthChooser::Command2_Click()
{
    app::ui::LeaveClearingHelp(*this, false);
}

// Codes are trimmed before the comparison, so a stored " DP " serves "DP"; a code that is empty
// after trimming serves every journal.
bool JournalHasModels(const QString &journalCode)
{
    for (platform::db::Recordset &model : app::Rs(app::St().RsTypecr).Rows()) {
        const QVariant journal = model.Field(fields::journal);
        if (!journal.isValid())
            continue;   // Null: a model of no journal at all
        const QString code = journal.toString().trimmed();
        if (code.isEmpty() || code == journalCode)
            return true;
    }
    return false;
}

Fsm::Fsm(QWidget *parent)
    : MonthChooser(QStringLiteral("Continuer"), QStringLiteral("Terminer"), parent)
{
    setObjectName(QStringLiteral("Fsm"));
    Check1 = new platform::CheckBox(QStringLiteral("Privilégier la saisie par type de pièce"),
                                    Frame2);
    Check2 = new platform::CheckBox(QStringLiteral("Visualiser les écritures validées"), Frame2);
    Frame2->layout()->addWidget(Check1);
    Frame2->layout()->addWidget(Check2);
    // Tab goes down the window as it reads: the month, its two options, then the buttons.
    setTabOrder(Combo1, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Command1);
    connect(Command1, &platform::CommandButton::Click, this, &Fsm::Command1_Click);
}

void Fsm::Form_Load()
{
    app::AppState &s = app::St();
    // This only ever sets the preference to true; when the journal has no models, the value
    // already in the state is kept.
    if (JournalHasModels(s.JournalCode))
        s.PreferVoucherModels = true;
    Check1->SetValue(s.PreferVoucherModels ? 1 : 0);
    LoadMonths();
}

void Fsm::Command1_Click()
{
    if (!TakeChosenMonth())
        return;
    app::AppState &s = app::St();
    // Check box value 1 is read as checked; any other value clears the option.
    s.PreferVoucherModels = Check1->Value() == 1;
    s.ShowValidated = Check2->Value() == 1;
    // Fsais is shown while this chooser itself is not left.
    app::ShowWindow(app::windows::Fsais);
}

Fsmb::Fsmb(QWidget *parent) : MonthChooser(QStringLiteral("Ok"), QStringLiteral("Annuler"), parent)
{
    setObjectName(QStringLiteral("Fsmb"));
    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, &Fsmb::Timer1_Timer);
    connect(Command1, &platform::CommandButton::Click, this, &Fsmb::Command1_Click);
}

void Fsmb::Form_Load()
{
    // The index is reset on every load, so when the current entry month is not in the list the
    // first month is selected.
    PreselectIndex = 0;
    LoadMonths();
    const app::AppState &s = app::St();
    // This relies on JournalMonth equality over both month and year.
    const int at = ListMonths.indexOf(JournalMonth{s.EntryMonth, s.EntryYear});
    if (at >= 0)
        PreselectIndex = at;
    // A 5 ms timer defers the selection until loading has finished; Timer1_Timer sets the interval
    // to 0, so it fires only once.
    Timer1->SetInterval(5);
}

void Fsmb::Timer1_Timer()
{
    Timer1->SetInterval(0);
    // The check skips the selection when the list holds fewer entries than the index, for example
    // when it is empty.
    if (PreselectIndex < Combo1->ListCount())
        Combo1->SetListIndex(PreselectIndex);
}

void Fsmb::Command1_Click()
{
    if (!TakeChosenMonth())
        return;
    app::ui::Leave(*this, true);
}

}   // namespace entry
