// Vjourd: the piece viewer.
#include "ledgers/piece_viewer_window.h"

#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "platform/forms/button_row.h"
#include "platform/system/twips.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

namespace ledgers {
namespace {

// Grey marks the boxes of the account and of the side a line is not on. Orange colours the title
// and an unbalanced balance.
const char *const Grey = "background-color: rgb(224, 224, 224);";
const char *const Orange = "color: rgb(192, 64, 0);";
// Fills the amount box of the side a line is not on.
const QString Slashes = QStringLiteral("////////");

void BoldUnderlined(QWidget *w, double points = 0)
{
    app::ui::SetBold(w, points);
    QFont f = w->font();
    f.setUnderline(true);
    w->setFont(f);
}

// Disabled boxes make the viewer display-only.
platform::TextBox *ReadOnlyBox(QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *box = new platform::TextBox(parent);
    box->setAlignment(alignment);
    box->SetEnabled(false);
    return box;
}

}   // namespace

// Lays out the title, the "Jour" frame, the four captioned header boxes, the column heads, the
// scrolling line list, the piece frame with its number and balance, and "Terminer". Contents are
// filled only in Form_Load.
Vjourd::Vjourd(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Vjourd"));
    SetCaption(QStringLiteral("Visualisation pièce comptable"));
    SetDesignSize(11820, 8580);

    Label10 = new platform::Label(QString(), this);
    Label10->setAlignment(Qt::AlignCenter);
    BoldUnderlined(Label10, 9.75);
    Label10->setStyleSheet(QString::fromLatin1(Orange));

    Frame1 = new platform::Frame(QStringLiteral("Jour"), this);
    BoldUnderlined(Frame1);
    Text6 = ReadOnlyBox(Frame1, Qt::AlignCenter);
    app::ui::SetBold(Text6, 9.75);
    (new QVBoxLayout(Frame1))->addWidget(Text6);

    auto *frame7 = new platform::Frame(QString(), this);
    auto *header = new QGridLayout(frame7);
    // Each caption goes at the given row with its box on the row below, so rows 0 and 2 hold
    // captions and rows 1 and 3 hold boxes.
    auto caption = [&](const char *text, int row, int col, QWidget *box) {
        auto *label = new platform::Label(QString::fromUtf8(text), frame7);
        BoldUnderlined(label);
        header->addWidget(label, row, col);
        header->addWidget(box, row + 1, col);
    };
    Text4 = ReadOnlyBox(frame7);
    Text8 = ReadOnlyBox(frame7, Qt::AlignCenter);
    Text9 = ReadOnlyBox(frame7, Qt::AlignCenter);
    Text7 = ReadOnlyBox(frame7, Qt::AlignCenter);
    caption("Libellé pièce", 0, 0, Text4);
    caption("Date pièce", 0, 1, Text8);
    caption("Référence pièce", 2, 0, Text9);
    caption("Moyen de règlement", 2, 1, Text7);

    auto *heads = new QHBoxLayout;
    // The stretches give "Compte" three times the width of each amount head.
    const std::pair<const char *, int> columnHeads[] = {{"Compte", 3}, {"Débit", 1}, {"Crédit", 1}};
    for (const auto &[text, stretch] : columnHeads) {
        auto *label = new platform::Label(QString::fromUtf8(text), this);
        label->setAlignment(Qt::AlignCenter);
        BoldUnderlined(label);
        heads->addWidget(label, stretch);
    }

    // The trailing stretch is added first, so line frames inserted before it stack at the top of
    // the scroll area.
    auto *lines = new QWidget;
    linesLayout_ = new QVBoxLayout(lines);
    linesLayout_->addStretch();
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(lines);
    // Resizable, so the line list follows the scroll area's width.
    scroll->setWidgetResizable(true);

    Frame2 = new platform::Frame(QStringLiteral("Pièce :"), this);
    app::ui::SetBold(Frame2);
    Frame2->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0, 128, 0); }"));
    auto *label7 = new platform::Label(QStringLiteral("numéro de pièce"), Frame2);
    Text5 = ReadOnlyBox(Frame2, Qt::AlignCenter);
    Text5->setStyleSheet(QString::fromLatin1(Grey));
    Label9 = new platform::Label(QStringLiteral("Solde = 0"), Frame2);
    Label9->setAlignment(Qt::AlignCenter);
    app::ui::SetBold(Label9, 9.75);
    auto *pieceLayout = new QVBoxLayout(Frame2);
    pieceLayout->addWidget(label7);
    pieceLayout->addWidget(Text5);
    pieceLayout->addStretch();
    pieceLayout->addWidget(Label9);
    pieceLayout->addStretch();

    Command6 = new platform::CommandButton(QStringLiteral("Terminer"), this);
    app::ui::SetBold(Command6);

    auto *top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(frame7, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(heads);
    left->addWidget(scroll, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(Frame2);
    auto *frame3 = new platform::Frame(QString(), this);
    auto *inner = new QVBoxLayout(frame3);
    inner->addWidget(Label10);
    inner->addLayout(body, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame3, 1);
    layout->addLayout(platform::ButtonRow({Command6}));

    connect(Command6, &platform::CommandButton::Click, this,
            [this] { app::ui::Leave(*this, false); });
    SetCloseCommand(Command6);
}

// Reads the piece in JournalCode of the working year from the line the caller left current in
// RsEcr, as ShowPiece does. The piece number box stays empty when no line was current.
void Vjourd::Form_Load()
{
    SetCaption(QStringLiteral("Visualisation Pièce comptable:"));
    const app::AppState &s = app::St();
    Piece = ReadPieceView(s.JournalCode, s.CurrentFiscalYear);
    ViewedPieceNumber = Piece.piece;
    Label10->SetCaption(Piece.title);
    Text5->SetText(Piece.found ? QString::number(Piece.piece) : QString());
    Text6->SetText(Piece.day);
    Text4->SetText(Piece.label);
    Text7->SetText(Piece.payment);
    Text8->SetText(Piece.pieceDate);
    Text9->SetText(Piece.reference);
    ShowPieceLines();
}

// Builds one frame per line in line order and keeps its widgets in the parallel vectors at the
// same index. A debit line shows its amount in the debit box and slashes in a greyed credit box; a
// credit line shows the reverse.
void Vjourd::ShowPieceLines()
{
    QWidget *holder = linesLayout_->parentWidget();
    for (const PieceViewLine &line : Piece.lines) {
        auto *frame = new platform::Frame(QString(), holder);
        auto *caption = new platform::Label(QStringLiteral("Ligne %1 :").arg(line.number), frame);
        BoldUnderlined(caption);
        auto *account = ReadOnlyBox(frame);
        account->setStyleSheet(QString::fromLatin1(Grey));
        account->SetText(line.account);
        auto *label = new platform::Label(line.accountLabel, frame);
        auto *debit = ReadOnlyBox(frame, Qt::AlignRight);
        auto *credit = ReadOnlyBox(frame, Qt::AlignRight);
        debit->SetText(line.debit ? line.amountText : Slashes);
        credit->SetText(line.debit ? Slashes : line.amountText);
        (line.debit ? credit : debit)->setStyleSheet(QString::fromLatin1(Grey));
        auto *grid = new QGridLayout(frame);
        grid->addWidget(caption, 0, 0);
        grid->addWidget(account, 0, 1);
        grid->addWidget(label, 1, 1);
        grid->addWidget(debit, 0, 2);
        grid->addWidget(credit, 0, 3);
        grid->setColumnStretch(1, 2);
        grid->setColumnStretch(2, 1);
        grid->setColumnStretch(3, 1);
        // count() - 1 is the trailing stretch's index, so each frame goes just above it and after
        // the earlier lines.
        linesLayout_->insertWidget(linesLayout_->count() - 1, frame);
        Frame4.push_back(frame);
        Label1.push_back(caption);
        Text1.push_back(account);
        Label2.push_back(label);
        Text2.push_back(debit);
        Text3.push_back(credit);
    }
    ShowPieceBalance();
}

// Uses the orange style when debits and credits differ and no style sheet when they are equal.
void Vjourd::ShowPieceBalance()
{
    Label9->SetCaption(Piece.BalanceText());
    Label9->setStyleSheet(Piece.Balanced() ? QString() : QString::fromLatin1(Orange));
}

}   // namespace ledgers
