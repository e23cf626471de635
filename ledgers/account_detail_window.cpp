// Vcomptd: the account detail window.
#include "ledgers/account_detail_window.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/screen_growth.h"
#include "ledgers/line_texts.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/system/twips.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ledgers {
namespace {

constexpr int DesignWidth = 11835;
constexpr int DesignHeight = 6195;
constexpr int MarkFrom = 4;
// The piece panel is 2145 twips wide rather than 2655: the grid beside it, which takes the rest
// of the window, gains 510 twips (34 pixels) for its label column to show a label of 30
// characters whole. The panel's longest texts ("Voir le détail", a piece number) keep room to
// spare and its piece label wraps its words; the window keeps its size.
constexpr int PanelWidth = 2145;

}   // namespace

Vcomptd::Vcomptd(QWidget *parent) : LineWindow(parent, MarkFrom)
{
    setObjectName(QStringLiteral("Vcomptd"));
    SetCaption(QStringLiteral("Détail d'un compte"));
    SetDesignSize(DesignWidth, DesignHeight);
    Label1 = NewTitleLabel(this, QStringLiteral("Compte"));
    MgView = NewGridView(this);
    Mg = &MgView->grid();
    Command3 = MakePiecePanel();
    Label4 = new platform::Label(QString(), Frame3);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setWordWrap(true);
    Label4->setFont(PanelFont());
    // The piece's label, the user's own text: three lines of the narrow panel hold its 30
    // characters; a longer one shows shortened.
    Label4->setMinimumHeight(3 * QFontMetrics(PanelFont()).lineSpacing() + 2);
    Label4->SetUserText(true);
    static_cast<QVBoxLayout *>(Frame3->layout())->insertWidget(2, Label4);
    platform::Frame *frame1 = NewPrintCloseFrame(this, Command2, Command1);

    auto *head = new QHBoxLayout;
    head->addWidget(Label1, 1);
    head->addWidget(Pgb, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame3, 1);
    right->addWidget(frame1);
    for (QWidget *w : {static_cast<QWidget *>(Frame3), static_cast<QWidget *>(frame1)})
        w->setFixedWidth(platform::TwipsToPixels(PanelWidth));
    auto *body = new QHBoxLayout;
    body->addWidget(MgView, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    SetWindowMargins(layout);
    layout->addLayout(head);
    layout->addLayout(body, 1);

    connect(Mg, &platform::FlexGrid::EnterCell, this, &Vcomptd::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &Vcomptd::Mg_EnterCell);
    connect(Command3, &platform::CommandButton::Click, this, [this] { ShowPiece(true); });
    // After the print the marked row is the current one again: row 0 when none was entered.
    connect(Command2, &platform::CommandButton::Click, this, [this] {
        PrintGrid(
            Caption(), Label1->Caption(), QStringLiteral("P"),
            [this] { SetDetailPrintWidths(*Mg); },
            [this] { SetDetailScreenWidths(*Mg, WideLayout); }, 0);
    });
    connect(Command1, &platform::CommandButton::Click, this, [this] { Hide(); });
    SetCloseCommand(Command1);
}

void Vcomptd::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage.clear();
    HookWheel(*Mg);
    app::ui::LoadStep([this, &s] {
        const QString label = app::Rs(s.RsExo).Field(fields::Lib).toString();
        SetCaption(QStringLiteral("Détail d'un compte : Exercice ") + label);
    });
    app::ui::LoadStep([this, &s] {
        const platform::db::Recordset &plan = app::Rs(s.RsPlancpt);
        if (!app::CurrentRow(plan))
            return;
        const QString account = plan.Field(fields::numcp).toString();
        Label1->SetCaption(account + QStringLiteral("  ") + plan.Field(fields::pclib).toString());
        DetailAccount = account;
    });
    app::ui::LoadStep([this] {
        WideLayout = app::ui::GrowGridWindow(*this, app::ui::DetailGrowth, *MgView).width > 0;
    });
    Frame3->setVisible(false);
    InitDetailGrid(*Mg, WideLayout);
    Timer1->SetInterval(5);
}

LedgerRows Vcomptd::Build(BuildProgress *progress)
{
    return BuildAccountDetail(*Mg, app::St().CurrentFiscalYear, DetailAccount, progress);
}

void Vcomptd::Mg_EnterCell()
{
    if (!EnterLine())
        return;
    const platform::db::Recordset &lines = app::Rs(app::St().RsEcr);
    Label2->SetCaption(SignedNumberText(IntField(lines, fields::pinum)));
    Label4->SetCaption(TextField(lines, fields::eclib));
}

}   // namespace ledgers
