// Lexon: the fiscal-year dialog.
#include "refdata/fiscal_year_dialog.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/leave.h"
#include "app/ui/refused_write.h"
#include "platform/forms/button_row.h"
#include "platform/system/hooks.h"
#include "refdata/fiscal_years.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace refdata {

namespace {

// The dialog's inside, in twips.
constexpr int DesignWidth = 7200;
// Each box takes 60 pixels at most, while the label box spans four grid columns.
constexpr int DesignHeight = 3900;

}   // namespace

Lexon::Lexon(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Lexon"));
    SetCaption(QStringLiteral("Nouvel exercice"));
    SetDesignSize(DesignWidth, DesignHeight);
    Frame2 = new platform::Frame(QStringLiteral("Exercice comptable"), this);
    Frame2->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(255, 0, 0); }"));
    auto box = [this] { return new platform::TextBox(Frame2); };
    Text5 = box();
    Text1 = box();
    Text2 = box();
    Text3 = box();
    Text4 = box();
    Check1 = new platform::CheckBox(QStringLiteral("Clôturé"), Frame2);
    Command1 = new platform::CommandButton(QStringLiteral("Ok"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    Command1->SetDefault(true);
    SetCloseCommand(Command2);

    // Only the four month and year boxes are narrowed; the label box keeps the width of its four
    // grid columns.
    for (platform::TextBox *number : {Text1, Text2, Text3, Text4})
        number->setMaximumWidth(60);

    auto label = [this](const char *text) {
        return new platform::Label(QString::fromUtf8(text), Frame2);
    };
    auto *grid = new QGridLayout(Frame2);
    grid->addWidget(label("dénommé :"), 0, 0);
    grid->addWidget(Text5, 0, 1, 1, 4);
    grid->addWidget(label("Commençant au 1er jour du mois :"), 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(label("(mois)"), 1, 2);
    grid->addWidget(Text2, 1, 3);
    grid->addWidget(label("(an)"), 1, 4);
    grid->addWidget(label("Finissant au dernier jour du mois :"), 2, 0);
    grid->addWidget(Text3, 2, 1);
    grid->addWidget(label("(mois)"), 2, 2);
    grid->addWidget(Text4, 2, 3);
    grid->addWidget(label("(an)"), 2, 4);
    grid->addWidget(Check1, 3, 0, 1, 5);

    auto *buttons = platform::ButtonRow({Command1, Command2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(Command1, &platform::CommandButton::Click, this, &Lexon::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Lexon::Command2_Click);
}

void Lexon::Form_Load()
{
    app::AppState &s = app::St();
    // The label stops at what exo.Lib holds.
    Text5->SetMaxLength(FiscalYearLabelSize());
    // In add mode the boxes propose a January-to-December period of the year that ProposedYear
    // gives for today, labelled with that same year. For example, year Y gives 1/Y to 12/Y,
    // labelled "Y". ChangedYear 0 marks a creation for the check and the save.
    if (s.AddMode) {
        const QString year = QString::number(ProposedYear(platform::Today()));
        Text1->SetText(QStringLiteral("1"));
        Text2->SetText(year);
        Text3->SetText(QStringLiteral("12"));
        Text4->SetText(year);
        Text5->SetText(year);
        ChangedYear = 0;
        return;
    }
    // Otherwise the current RsExo row fills the boxes, and the label is trimmed before being
    // shown. Its numex is kept in ChangedYear so that CheckFiscalYear and SaveFiscalYear address
    // that year.
    const auto &exo = app::Rs(s.RsExo);
    auto field = [&exo](const QString &name) { return exo.Field(name); };
    Text1->SetText(field(fields::moisd).toString());
    Text2->SetText(field(fields::And).toString());
    Text3->SetText(field(fields::moisf).toString());
    Text4->SetText(field(fields::anf).toString());
    Text5->SetText(field(fields::Lib).toString().trimmed());
    Check1->SetValue(field(fields::bclot).toBool() ? 1 : 0);
    ChangedYear = int(field(fields::numex).toLongLong());
}

// Box texts are passed as typed, without conversion; the year counts as closed only when the
// checkbox value is 1.
FiscalYearInput Lexon::Input() const
{
    FiscalYearInput in;
    in.label = Text5->Text();
    in.startMonth = Text1->Text();
    in.startYear = Text2->Text();
    in.endMonth = Text3->Text();
    in.endYear = Text4->Text();
    in.closed = Check1->Value() == 1;
    return in;
}

// Each refusal from CheckFiscalYear gets its own message box, and nothing is saved unless there
// was none. The dialog only closes with result true after the write has gone through.
void Lexon::Command1_Click()
{
    const FiscalYearInput in = Input();
    const QStringList refusals = CheckFiscalYear(in, ChangedYear);
    for (const QString &message : refusals)
        platform::MsgBox(message);
    if (!refusals.isEmpty())
        return;
    // A refused write leaves the dialog open on what was typed, and the file as it was.
    if (app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                             [&] { SaveFiscalYear(in, ChangedYear); }))
        app::ui::Leave(*this, true);
}

// Leaves with result false, without checking or saving anything.
void Lexon::Command2_Click()
{
    app::ui::Leave(*this, false);
}

}   // namespace refdata
