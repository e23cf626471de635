// Farreteg and Farrete: the validation of all months and of one month.
#include "entry/validation_window.h"

#include "app/library.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace entry {
namespace {

// The style sheet both windows give their titles: the journal headings of Farreteg and the month
// title of Farrete.
const char *DarkRed = "color: rgb(128, 0, 0);";

// The windows' inside, in twips: the month lists of a long year, and the one month's title.
constexpr int AllMonthsWidth = 7995;
constexpr int AllMonthsHeight = 5895;
// Farrete's smaller inside holds only its title, the date row and the buttons.
constexpr int OneMonthWidth = 4800;
constexpr int OneMonthHeight = 2340;

}   // namespace

// Builds only the widgets both windows share. Each subclass places Frame2, Frame1 and its own
// widgets in its own layout, so the date frame gets its layout there too.
ValidationWindow::ValidationWindow(DateRules rules, const QString &dateCaption,
                                   const QString &confirm, const QString &cancel, QWidget *parent)
    : platform::Form(parent), rules_(rules)
{
    Frame2 = new platform::Frame(dateCaption, this);
    Text1 = new platform::TextBox(Frame2);
    Text1->setAlignment(Qt::AlignRight);
    Frame1 = new platform::Frame(QString(), this);
    Command2 = new platform::CommandButton(confirm, Frame1);
    Command1 = new platform::CommandButton(cancel, Frame1);
    SetCloseCommand(Command1);
    auto *buttons = new QHBoxLayout(Frame1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    app::EditBox(*Text1, QStringLiteral("D"), nullptr, Command1, 10, 0);
    connect(Command2, &platform::CommandButton::Click, this, &ValidationWindow::Command2_Click);
    connect(Command1, &platform::CommandButton::Click, this, &ValidationWindow::Command1_Click);
}

void ValidationWindow::Form_Load()
{
    // The date is proposed on every load, so a window shown again starts from today and not from a
    // date typed earlier.
    Text1->SetText(app::DateText(platform::Today()));
}

// The steps run in a fixed order: the question, then the balance of the pieces, then the date
// rules, then the write. A refusal at any step returns with nothing written and the window left
// open.
void ValidationWindow::Command2_Click()
{
    if (platform::MsgBox(QStringLiteral("Confirmer l'arrêté des écritures"),
                         platform::MsgButtons::YesNo)
        != platform::MsgAnswer::Yes)
        return;
    app::AppState &s = app::St();
    // The list is read once, so the balance check, the date rules and the write all see the same
    // months even if a tick changes in between.
    const QList<ValidationMonth> months = MonthsToValidate();
    // A piece that does not balance is mended before its month is validated.
    const QString unbalanced = UnbalancedRefusal(months);
    if (!unbalanced.isEmpty()) {
        platform::MsgBox(unbalanced);
        return;
    }
    const DateCheck check = CheckValidationDate(app::TextDate(Text1->Text()), platform::Today(),
                                                months, rules_);
    // The journal is stored before the acceptance is tested, so a refused date also leaves the
    // journal of the last month tested as the current one.
    if (rules_ == DateRules::AllMonths && !check.lastJournal.isEmpty())
        s.JournalCode = check.lastJournal;
    if (!check.accepted) {
        platform::MsgBox(check.message);
        // Only a refusal for the entry order carries a limit. The box then shows that date, so
        // pressing the confirm button again tries the limit itself.
        if (check.limit.isValid())
            Text1->SetText(app::DateText(check.limit));
        return;
    }
    // The wait cursor ends before the refusal is told.
    if (!app::ui::WriteOrTell(QStringLiteral("Arrêté impossible : aucune écriture n'a été validée"),
                              [&] {
                                  platform::WaitCursor wait;
                                  // The date is read again from the box; nothing between the check
                                  // and this call changes its text. A failed write throws after
                                  // the rollback, so WriteOrTell tells the user that no line was
                                  // validated.
                                  ValidateMonths(months, app::TextDate(Text1->Text()));
                              }))
        return;
    platform::MsgBox(QStringLiteral("arrêté OK"));
    app::ui::Leave(*this, true);
}

void ValidationWindow::Command1_Click()
{
    // Only a completed write leaves with true; cancelling always leaves with false.
    app::ui::Leave(*this, false);
}

Farreteg::Farreteg(QWidget *parent)
    : ValidationWindow(DateRules::AllMonths,
                       QStringLiteral("Valider les ecritures saisies en date du :"),
                       QStringLiteral("Valider"), QStringLiteral("Annuler"), parent)
{
    setObjectName(QStringLiteral("Farreteg"));
    SetCaption(QStringLiteral("Validation des écritures en brouillard saisie"));
    SetDesignSize(AllMonthsWidth, AllMonthsHeight);
    Frame3 = new platform::Frame(QStringLiteral("Ecritures validables"), this);
    Label2 = new platform::Label(QStringLiteral("Dépenses"), Frame3);
    Label3 = new platform::Label(QStringLiteral("Recettes"), Frame3);
    for (platform::Label *title : {Label2, Label3}) {
        app::ui::SetBold(title);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QLatin1String(DarkRed));
    }
    List1 = new platform::ListBox(Frame3, platform::ListBox::Checkbox);
    List2 = new platform::ListBox(Frame3, platform::ListBox::Checkbox);

    auto *lists = new QGridLayout(Frame3);
    lists->addWidget(Label2, 0, 0);
    lists->addWidget(Label3, 0, 1);
    lists->addWidget(List1, 1, 0);
    lists->addWidget(List2, 1, 1);
    auto *date = new QHBoxLayout(Frame2);
    date->addWidget(Text1);
    auto *layout = new QVBoxLayout(this);
    // The lists take the stretch, so the extra height of a tall window goes to the months of a
    // long year.
    layout->addWidget(Frame3, 1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
}

void Farreteg::Form_Load()
{
    ValidationWindow::Form_Load();
    ListDraftMonths();
}

void Farreteg::ListDraftMonths()
{
    ExpenseMonths = DraftMonths(QStringLiteral("DP"));
    ReceiptMonths = DraftMonths(QStringLiteral("RC"));
    for (auto [list, months] : {std::pair{List1, &ExpenseMonths}, {List2, &ReceiptMonths}}) {
        list->Clear();
        for (const JournalMonth &m : *months) {
            list->AddItem(DraftMonthEntryText(m));
            // Each month is ticked as it is added, at the index just filled. The third month added
            // is entry 2 when ListCount() is 3.
            list->SetSelected(list->ListCount() - 1, true);
        }
    }
}

// Ticked expense months come first, then ticked receipt months, each in list order. With DP 3 and
// DP 5 ticked and RC 4 ticked, the list is DP 3, DP 5, RC 4, and the date rules test the months in
// that order.
QList<ValidationMonth> Farreteg::MonthsToValidate() const
{
    QList<ValidationMonth> months;
    for (auto [list, journal, entries] : {std::tuple{List1, QStringLiteral("DP"), &ExpenseMonths},
                                          {List2, QStringLiteral("RC"), &ReceiptMonths}}) {
        // The bound on both sizes keeps a list and its month array from being read past the
        // shorter one.
        for (int i = 0; i < list->ListCount() && i < entries->size(); ++i) {
            if (list->Selected(i))
                months.append(ValidationMonth{journal, entries->at(i)});
        }
    }
    return months;
}

Farrete::Farrete(QWidget *parent)
    : ValidationWindow(DateRules::OneMonth,
                       QStringLiteral("Arrêter les ecritures saisies en date du :"),
                       QStringLiteral("Oui"), QStringLiteral("Non"), parent)
{
    setObjectName(QStringLiteral("Farrete"));
    SetCaption(QStringLiteral("Arrêté brouillard saisie"));
    SetDesignSize(OneMonthWidth, OneMonthHeight);
    Label1 = new platform::Label(QString(), this);
    app::ui::SetBold(Label1);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QLatin1String(DarkRed));
    Label2 = new platform::Label(QStringLiteral("?"), Frame2);
    app::ui::SetBold(Label2, 13.5);
    auto *date = new QHBoxLayout(Frame2);
    date->addWidget(Text1);
    date->addWidget(Label2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
}

void Farrete::Form_Load()
{
    ValidationWindow::Form_Load();
    const app::AppState &s = app::St();
    // The title and MonthsToValidate read the same three values of the application state, so the
    // window validates the month its title names.
    Label1->SetCaption(OneMonthTitle(s.JournalCode, JournalMonth{s.EntryMonth, s.EntryYear}));
}

QList<ValidationMonth> Farrete::MonthsToValidate() const
{
    const app::AppState &s = app::St();
    return {ValidationMonth{s.JournalCode, JournalMonth{s.EntryMonth, s.EntryYear}}};
}

}   // namespace entry
