// Secr: the voucher entry window, its controls, its opening and its closing.
#include "entry/voucher_entry_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/money.h"
#include "app/state.h"
#include "app/totals.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "entry/piece_questions.h"
#include "entry/piece_read.h"
#include "entry/piece_save.h"
#include "platform/db/definitions.h"
#include "platform/db/recordset.h"
#include "platform/forms/text_room.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "refdata/account_rules.h"
#include "refdata/voucher_models.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

namespace entry {
namespace {

// The window's inside, in twips: room for six lines with the chart's long account labels, and
// 12030 wide rather than 11580 so that the piece's boxes stand side by side, the label's box
// (3300 twips) beside the date's, the reference's and the payment list.
constexpr int DesignWidth = 12030;
constexpr int DesignHeight = 8100;

// The captions hold accented letters, so they are read as UTF-8 rather than through a Latin-1
// conversion.
platform::Label *NewLabel(const char *text, QWidget *parent)
{
    return new platform::Label(QString::fromUtf8(text), parent);
}

// Starts from the widget's own palette and changes only WindowText, the role a label draws its
// text in, so every other colour the widget had is kept.
void SetColour(QWidget *w, int r, int g, int b)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor(r, g, b));
    w->setPalette(p);
}

// Label8 over a validated piece: locked, or being completed because it does not balance.
QString LockedNotice()
{
    return QString::fromUtf8("PIECE VALIDEE : la modification des N° de compte et des montants "
                             "est impossible.");
}

QString MendingNotice()
{
    return QString::fromUtf8("PIECE VALIDEE NON EQUILIBREE : complétez-la, elle sera validée "
                             "à nouveau.");
}

// Label8 over a piece that does not balance and keeps its `lines` lines as they stand.
QString AddingNotice(bool validated, qsizetype lines)
{
    // The two flags pick the wording: not validated with 3 kept lines gives "PIECE NON EQUILIBREE
    // : les lignes saisies s'ajoutent à ses 3 lignes.", and a single line takes the singular "à sa
    // ligne" with no count.
    return (validated ? QStringLiteral("PIECE VALIDEE NON EQUILIBREE")
                      : QStringLiteral("PIECE NON EQUILIBREE"))
           + (lines == 1 ? QString::fromUtf8(" : les lignes saisies s'ajoutent à sa ligne.")
                         : QString::fromUtf8(" : les lignes saisies s'ajoutent à ses %1 lignes.")
                               .arg(lines));
}

}   // namespace

Secr::Secr(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Secr"));
    SetCaption(QString::fromUtf8("Saisie pièce comptable"));
    SetDesignSize(DesignWidth, DesignHeight);
    // Every control must exist before the boxes are locked, the handlers wired and the buttons
    // connected below, since all of them dereference the pointers buildControls fills.
    buildControls();
    lockDisabledBoxes();
    wireHeader();
    wireLines();
    connect(Timer1, &platform::FormTimer::Timer, this, &Secr::Timer1_Timer);
    connect(Command1, &platform::CommandButton::Click, this, &Secr::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Secr::Command2_Click);
    connect(Command4, &platform::CommandButton::Click, this, &Secr::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Secr::Command5_Click);
    connect(Command6, &platform::CommandButton::Click, this, &Secr::Command6_Click);
    SetCloseCommand(Command6);
    connect(Command7, &platform::CommandButton::Click, this, &Secr::Command7_Click);
    for (int i = 0; i < PlaceCount; ++i)
        connect(Command3[i], &platform::CommandButton::Click, this,
                [this, i] { Command3_Click(i); });
}

void Secr::buildControls()
{
    Frame3 = new platform::Frame(QString(), this);
    // The title starts empty; Form_Load writes the journal and month into it.
    Label10 = new platform::Label(QString(), Frame3);
    QFont title = Label10->font();
    title.setBold(true);
    title.setUnderline(true);
    Label10->setFont(title);
    SetColour(Label10, 128, 0, 0);

    Frame6 = new platform::Frame(QStringLiteral("JOUR"), Frame3);
    Text6 = new platform::TextBox(Frame6);
    Text6->setMaximumWidth(platform::TwipsToPixels(500));
    (new QHBoxLayout(Frame6))->addWidget(Text6);

    Frame7 = new platform::Frame(QString(), Frame3);
    Label6 = NewLabel("Libellé pièce", Frame7);
    Text4 = new platform::TextBox(Frame7);
    // The 3300-twip minimum is the label box width that the design size leaves room for beside the
    // date, the reference and the payment list.
    Text4->setMinimumWidth(platform::TwipsToPixels(3300));
    Label13 = NewLabel("Date pièce", Frame7);
    Text8 = new platform::TextBox(Frame7);
    // Room for a whole date, "31/12/2027": the label above it is narrower.
    Text8->setMinimumWidth(platform::TwipsToPixels(1100));
    Text8->setMaximumWidth(platform::TwipsToPixels(1300));
    Label14 = NewLabel("Référence pièce", Frame7);
    Text9 = new platform::TextBox(Frame7);
    Text9->setMaximumWidth(platform::TwipsToPixels(1300));
    Label15 = NewLabel("Moyen de règlement", Frame7);
    Combo1 = new platform::ComboBox(Frame7);
    auto *head = new QGridLayout(Frame7);
    head->addWidget(Label6, 0, 0);
    head->addWidget(Text4, 1, 0);
    head->addWidget(Label13, 0, 1);
    head->addWidget(Text8, 1, 1);
    head->addWidget(Label14, 0, 2);
    head->addWidget(Text9, 1, 2);
    head->addWidget(Label15, 0, 3);
    head->addWidget(Combo1, 1, 3);

    Label3 = NewLabel("Compte", Frame3);
    Label4 = NewLabel("Débit", Frame3);
    Label5 = NewLabel("Crédit", Frame3);
    auto *columns = new QHBoxLayout;
    columns->addSpacing(platform::TwipsToPixels(900));
    columns->addWidget(Label3);
    columns->addStretch();
    columns->addWidget(Label4);
    columns->addSpacing(platform::TwipsToPixels(900));
    columns->addWidget(Label5);
    columns->addSpacing(platform::TwipsToPixels(600));

    auto *lines = new QVBoxLayout;
    lines->addLayout(columns);
    for (int i = 0; i < PlaceCount; ++i) {
        Frame4[i] = new platform::Frame(QString(), Frame3);
        // Places are indexed from 0 but numbered from 1 on screen: place i reads "Ligne i+1 :".
        Label1[i] = new platform::Label(QStringLiteral("Ligne %1 :").arg(i + 1), Frame4[i]);
        Text1[i] = new platform::TextBox(Frame4[i]);
        Text1[i]->setMaximumWidth(platform::TwipsToPixels(1200));
        Command3[i] = new platform::CommandButton(QStringLiteral("Chercher"), Frame4[i]);
        Label2[i] = new platform::Label(QString(), Frame4[i]);
        Label2[i]->setMinimumWidth(platform::TwipsToPixels(3150));
        Text2[i] = new platform::TextBox(Frame4[i]);
        Text3[i] = new platform::TextBox(Frame4[i]);
        for (platform::TextBox *amount : {Text2[i], Text3[i]}) {
            amount->setAlignment(Qt::AlignRight);
            amount->setMaximumWidth(platform::TwipsToPixels(1300));
            // Both amount boxes of a place share alignment, width and the placeholder text that
            // lockEmptyLine writes into a side a line does not use.
            amount->SetPlaceholderTexts({NoAmountText()});
        }
        auto *row = new QHBoxLayout(Frame4[i]);
        row->addWidget(Label1[i]);
        row->addWidget(Text1[i]);
        row->addWidget(Command3[i]);
        // Stretch factor 1 gives the account's chart label all the spare width of the row, so the
        // amount boxes keep their fixed widths at the right.
        row->addWidget(Label2[i], 1);
        row->addWidget(Text2[i]);
        row->addWidget(Text3[i]);
        lines->addWidget(Frame4[i]);
    }

    Frame1 = new platform::Frame(QString(), Frame3);
    Label12 = NewLabel("saisir ou", Frame1);
    Text7 = new platform::TextBox(Frame1);
    Text7->setMaximumWidth(platform::TwipsToPixels(1200));
    Command1 = new platform::CommandButton(QString::fromUtf8("Chercher le modèle"), Frame1);
    Command2 = new platform::CommandButton(QString::fromUtf8("Inverser l'écriture"), Frame1);
    Command4 = new platform::CommandButton(QString::fromUtf8("Réinitialiser le masque"), Frame1);
    auto *models = new QHBoxLayout(Frame1);
    models->addWidget(Label12);
    models->addWidget(Text7);
    models->addWidget(Command1);
    models->addStretch();
    models->addWidget(Command2);
    models->addWidget(Command4);

    Frame5 = new platform::Frame(QStringLiteral("Astuce"), Frame3);
    Label11 = NewLabel("Les touches <S> ou <s> permettent de solder la pièce: les montants de la "
                       "ligne doivent être à zéro et le solde non nul et le compte défini.",
                       Frame5);
    Label11->setWordWrap(true);
    (new QVBoxLayout(Frame5))->addWidget(Label11);

    Frame2 = new platform::Frame(QString(), Frame3);
    Label7 = NewLabel("numéro de pièce", Frame2);
    Text5 = new platform::TextBox(Frame2);
    Text5->setReadOnly(true);
    // The piece number is only shown: read-only and unreachable by tab or click, and painted in
    // the locked grey although the box stays enabled.
    Text5->setFocusPolicy(Qt::NoFocus);
    Text5->setAlignment(Qt::AlignCenter);
    Text5->setMaximumWidth(platform::TwipsToPixels(1200));
    {
        QPalette p = Text5->palette();
        p.setColor(QPalette::Base, LockedColor());
        Text5->setPalette(p);
    }
    Label9 = NewLabel("Solde = 0", Frame2);
    app::ui::SetBold(Label9);
    SetColour(Label9, 0, 128, 0);
    // The widest balance goes on two lines, "Solde" above its amount: the column has room for
    // the amount, not for both.
    Label9->setWordWrap(true);
    {
        const QFontMetrics metrics = Label9->fontMetrics();
        const QString widest = WidestBalanceCaption();
        // section(u' ', 1) keeps everything after the first blank, so for the caption "Solde = 0"
        // the width is measured on "= 0": the amount part sets the width.
        const int width = platform::RoomFor(metrics, widest.section(u' ', 1));
        Label9->setMinimumSize(
            width,
            metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, widest).height());
    }
    Command5 = new platform::CommandButton(QStringLiteral("Valider"), Frame2);
    Command6 = new platform::CommandButton(QStringLiteral("Annuler"), Frame2);
    auto *summary = new QVBoxLayout(Frame2);
    summary->addWidget(Label7);
    summary->addWidget(Text5);
    summary->addWidget(Label9);
    summary->addStretch();
    summary->addWidget(Command5);
    summary->addWidget(Command6);

    Command7 = new platform::CommandButton(QStringLiteral("?"), Frame3);
    // The notice starts with the locked text, but Form_Load hides it and LoadPiece picks its
    // caption and visibility for a loaded piece.
    Label8 = new platform::Label(LockedNotice(), Frame3);
    app::ui::SetBold(Label8);
    SetColour(Label8, 128, 0, 0);
    // Form_Load sets the interval; Timer1_Timer turns the timer off before anything else, so each
    // enabling runs the handler once.
    Timer1 = new platform::FormTimer(this);

    // Left column: title, day and header side by side, the six places, the model tools and the
    // notice; right column: the number and balance frame, which takes the spare height, the hint
    // and the help button.
    auto *top = new QHBoxLayout;
    top->addWidget(Frame6);
    top->addWidget(Frame7, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(Label10);
    left->addLayout(top);
    left->addLayout(lines);
    left->addWidget(Frame1);
    left->addWidget(Label8);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame2, 1);
    right->addWidget(Frame5);
    right->addWidget(Command7, 0, Qt::AlignRight);
    auto *frame3Layout = new QHBoxLayout(Frame3);
    frame3Layout->addLayout(left, 1);
    frame3Layout->addLayout(right);
    (new QVBoxLayout(this))->addWidget(Frame3);

    // Design order of the tab positions; the window rearranges them as it goes.
    tabOrder_ = {Text6, Text4, Text8, Text9, Combo1, Text7};
    for (int i = 0; i < PlaceCount; ++i)
        tabOrder_ << Text1[i] << Text2[i] << Text3[i];
    for (int i = 0; i < PlaceCount; ++i)
        tabOrder_ << Command3[i];
    tabOrder_ << Command1 << Command2 << Command4 << Command5 << Command6 << Command7;
    // Only consecutive controls are chained, so the list order is the whole tab order the window
    // keeps.
    applyTabOrder();
}

QColor Secr::LockedColor()
{
    return QColor(224, 224, 224);
}

QColor Secr::UsableColor() const
{
    // Read from the label box's active background, which holds only while Text4 itself is never
    // given the locked grey through setLocked.
    return Text4->palette().color(QPalette::Active, QPalette::Base);
}

// A locked box is disabled and grey; a usable one enabled on the label box's background. Its
// disabled look stays the window's locked grey (lockDisabledBoxes).
void Secr::setLocked(QWidget *box, bool locked)
{
    box->setEnabled(!locked);
    QPalette p = box->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Base, locked ? LockedColor() : UsableColor());
    box->setPalette(p);
}

// Every box the window disables, one by one or with its frame (the day box and the model code
// box of a validated piece), takes the locked grey: the toolkit would draw it in the window's
// own colour, a blank box that looks like one to type in.
void Secr::lockDisabledBoxes()
{
    QPalette p = palette();
    // Set on the window itself, so every child that does not set its own Disabled background
    // inherits the grey, including boxes disabled only because their frame is, such as the header
    // boxes under Frame7.
    p.setColor(QPalette::Disabled, QPalette::Base, LockedColor());
    setPalette(p);
}

void Secr::setLineLocked(int i, bool locked)
{
    for (QWidget *box : {static_cast<QWidget *>(Text1[i]), static_cast<QWidget *>(Text2[i]),
                         static_cast<QWidget *>(Text3[i])})
        setLocked(box, locked);
}

// A line with no account and no side: both amount boxes hold the placeholder, all locked.
void Secr::lockEmptyLine(int i)
{
    // The account empties and both sides take the placeholder; LoadPiece calls this on every place
    // first, so a place no stored line fills stays locked and blank.
    Text1[i]->SetText(QString());
    Text2[i]->SetText(NoAmountText());
    Text3[i]->SetText(NoAmountText());
    setLineLocked(i, true);
}

void Secr::setTabIndex(QWidget *control, int position)
{
    // The control leaves the list before being reinserted, so position counts in the list without
    // it; an unknown control is simply added. With [A, B, C], setTabIndex(C, 0) gives [C, A, B].
    tabOrder_.removeOne(control);
    // The clamp sends a negative position to the front and one past the end to the back.
    tabOrder_.insert(std::clamp<int>(position, 0, int(tabOrder_.size())), control);
    applyTabOrder();
}

void Secr::applyTabOrder()
{
    // Each pair makes the second control follow the first; a list of fewer than two controls sets
    // nothing.
    for (int k = 1; k < tabOrder_.size(); ++k)
        setTabOrder(tabOrder_.at(k - 1), tabOrder_.at(k));
}

// Disabled amount boxes are skipped and not counted, so n ends as the number of enabled ones. With
// offset 0 and two enabled boxes they go to 1 and 2, the label to 3 and "Valider" to 4, each
// position read in the list as it stands at that move.
QWidget *Secr::rearrangeTabs(int offset)
{
    int n = 0;
    QWidget *first = nullptr;
    for (int i = 0; i < PlaceCount; ++i) {
        for (platform::TextBox *amount : {Text2[i], Text3[i]}) {
            if (!amount->Enabled())
                continue;
            ++n;
            setTabIndex(amount, n + offset);
            if (!first)
                first = amount;
        }
    }
    setTabIndex(Text4, n + 1);
    setTabIndex(Command5, n + 2);
    // Null when no amount box on any place is enabled.
    return first;
}

PieceBoxes Secr::Boxes() const
{
    PieceBoxes b;
    b.day = Text6->Text();
    b.label = Text4->Text();
    b.pieceDate = Text8->Text();
    b.reference = Text9->Text();
    // With no entry chosen the payment reads empty rather than the combo's text.
    b.payment = Combo1->ListIndex() < 0 ? QString() : Combo1->Text();
    for (int i = 0; i < PlaceCount; ++i)
        b.places[i] = PlaceBoxes{Text1[i]->Text(), Text2[i]->Text(), Text3[i]->Text()};
    return b;
}

void Secr::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage = QStringLiteral("saisie-ecritures.htm");
    // WindowReady stays false until the first timer tick has set the payment list and the focus.
    WindowReady = false;
    Label8->setVisible(false);
    PaymentIndex = -1;
    Text8->SetText(QString());
    // The first tab position goes to the model code box when models are preferred, otherwise to
    // the label box.
    setTabIndex(s.PreferVoucherModels ? static_cast<QWidget *>(Text7) : Text4, 1);
    for (int i = 0; i < PlaceCount; ++i) {
        // Each place takes three consecutive positions: place 0 at 2, 3, 4, place 5 at 17, 18, 19.
        setTabIndex(Text1[i], 2 + 3 * i);
        setTabIndex(Text2[i], 3 + 3 * i);
        setTabIndex(Text3[i], 4 + 3 * i);
    }
    Text7->SetText(QString());
    ModelDelay = 0;
    TypedLabel.clear();
    for (int i = 0; i < PlaceCount; ++i) {
        Text1[i]->SetText(QString());
        Label2[i]->SetCaption(QString());
        // A new form opens with every place unlocked and zero on both sides; LoadPiece relocks
        // places for a stored piece.
        Text2[i]->SetText(QStringLiteral("0.0"));
        Text3[i]->SetText(QStringLiteral("0.0"));
        setLineLocked(i, false);
    }
    // Only the code "DP" gives the expenses title; any other code gives the receipts title, then
    // the entry month and year.
    Label10->SetCaption((s.JournalCode == QLatin1String("DP")
                             ? QString::fromUtf8("Journal des Dépenses Mois :")
                             : QStringLiteral("Journal des Recettes Mois :"))
                        + QStringLiteral(" %1 / %2").arg(s.EntryMonth).arg(s.EntryYear));
    Text6->SetText(QString());
    Text4->SetText(QString());
    Command5->SetEnabled(false);

    adding_ = s.AddMode;
    if (adding_) {
        // A journal at its last number shows none, and its save is refused in words.
        PieceNumber = 0;
        numbersSpent_ = false;
        // An empty answer means the journal has no number left: the flag is set and PieceNumber
        // stays 0, which blanks the number and the proposed reference below and makes SavePiece
        // refuse.
        app::ui::LoadStep([this] {
            const std::optional<int> next = app::NextPieceNumber();
            numbersSpent_ = !next;
            PieceNumber = next.value_or(0);
        });
        Text5->SetText(PieceNumber ? QString::number(PieceNumber) : QString());
        Text9->SetText(PieceNumber ? ProposedReference(s.JournalCode, PieceNumber) : QString());
        PieceLoaded = 0;
        DayValid = false;
        // For a new piece the header frame starts disabled and DayValid false; the day box,
        // outside Frame7, stays open.
        Frame7->setEnabled(false);
    } else {
        const platform::db::Recordset &ecr = app::Rs(s.RsEcr);
        // The bookmark of the row whose header is shown is what AddToPiece receives when lines are
        // added to the piece.
        loadedRow_ = ecr.Bookmark();
        PieceNumber = int(ecr.Int(fields::pinum));
        Text5->SetText(QString::number(PieceNumber));
        Text6->SetText(ecr.Field(fields::ecday).toString());
        Text4->SetText(ecr.Field(fields::eclib).toString());
        Text8->SetText(TextOfDate(ecr.Field(fields::datpi).toDate()));
        Text9->SetText(ecr.Field(fields::refpi).toString());
        const int mp = int(ecr.Field(fields::mp).toLongLong());
        // The list drops the "any method" entry, so method 3 is selected at index 2; a stored 0
        // gives -1, no selection.
        PaymentIndex = mp - 1;
        DayValid = true;
        loaded_ = Boxes();
        // The combo list is filled only at the end of Form_Load, so Boxes() read an empty payment
        // here; the stored method number replaces it in the header snapshot.
        loaded_.payment = QString::number(mp);
        LoadPiece();
        PieceLoaded = 1;
    }
    BalanceLive = true;

    // The list's entries read the method's number, a blank and its label, in code order: the
    // model dialog's list without its "any method" entry.
    const QStringList methods = refdata::PaymentEntries(app::Rs(s.RsMoyenpaiement));
    // mid(1) drops the list's first entry; the stored selection is applied in Timer1_Timer, once
    // the entries exist.
    Combo1->addItems(methods.mid(1));
    Timer1->SetInterval(5);
}

void Secr::LoadPiece()
{
    ValidatedPiece = false;
    for (int i = 0; i < PlaceCount; ++i) {
        lockEmptyLine(i);
    }
    StoredPiece piece;
    app::ui::LoadStep([&] { piece = ReadPiece(PieceNumber); });
    AddingLines = piece.takesAddedLines();
    // kept_ carries the stored piece's debits and credits only when its lines stay hidden;
    // otherwise it is an empty Balance.
    kept_ = AddingLines ? piece.amounts : Balance{};
    // Lines added to a piece open as those of a new piece; the lines it keeps are not shown.
    for (const StoredLine &line : AddingLines ? QList<StoredLine>() : piece.lines) {
        // A stored line whose brnum lies outside 1 to PlaceCount has no place and is skipped;
        // brnum 1 fills place 0.
        if (line.brnum < 1 || line.brnum > PlaceCount)
            continue;
        const int i = line.brnum - 1;
        Text1[i]->SetText(line.account);
        showAccountLabel(i, line.account, QString::fromUtf8("non retrouvé"));
        // Side 'D' fills the debit box; any other side fills the credit box.
        platform::TextBox *amount = line.side == QLatin1Char('D') ? Text2[i] : Text3[i];
        amount->SetText(QStringLiteral("0.00"));
        if (line.cents != 0)
            amount->SetText(app::AmountTextCents(line.cents));
        // Only the stored side is unlocked; the other side keeps the placeholder and the lock from
        // lockEmptyLine, and the account box stays locked.
        setLocked(amount, false);
    }
    ValidatedPiece = piece.validated;
    Mending = piece.mendable();
    // A validated or irregular piece is limited to its header, unless it is being mended or takes
    // added lines.
    HeaderOnly = (piece.validated || piece.irregular) && !Mending && !AddingLines;
    if (HeaderOnly || AddingLines)
        Frame1->setEnabled(false);
    BalanceLive = true;
    UpdateBalance();
    // AddingLines takes precedence over Mending; every other case, HeaderOnly included, shows the
    // locked notice.
    Label8->SetCaption(AddingLines ? AddingNotice(piece.validated, piece.lines.size())
                       : Mending   ? MendingNotice()
                                   : LockedNotice());
    // A draft piece that balances shows no notice.
    Label8->setVisible(ValidatedPiece || AddingLines);
    if (AddingLines) {
        // The lines added take the piece's header as it stands: it is shown, not changed.
        for (int i = 0; i < PlaceCount; ++i) {
            Text1[i]->SetText(QString());
            Text2[i]->SetText(QStringLiteral("0.0"));
            Text3[i]->SetText(QStringLiteral("0.0"));
            setLineLocked(i, false);
        }
        Frame7->setEnabled(false);
        Text6->SetEnabled(false);
    } else if (HeaderOnly) {
        for (int i = 0; i < PlaceCount; ++i) {
            // Every place, including those a stored line filled, is locked, and its search button
            // disabled, so only the header boxes can change.
            setLineLocked(i, true);
            Command3[i]->SetEnabled(false);
        }
        // The four header boxes take the first four tab positions.
        setTabIndex(Text4, 0);
        setTabIndex(Text8, 1);
        setTabIndex(Text9, 2);
        setTabIndex(Combo1, 3);
        Text6->SetEnabled(false);
    } else {
        // A validated piece being completed keeps its day: its month may be closed already.
        Text6->SetEnabled(!Mending);
        setTabIndex(Text6, 0);
        setTabIndex(Text4, 1);
        setTabIndex(Text8, 2);
        setTabIndex(Text9, 3);
        setTabIndex(Combo1, 4);
        int position = 5;
        // Enabled amount boxes follow the header in place order, debit before credit, from
        // position 5.
        for (int i = 0; i < PlaceCount; ++i) {
            for (platform::TextBox *amount : {Text2[i], Text3[i]}) {
                if (amount->Enabled())
                    setTabIndex(amount, position++);
            }
        }
    }
}

void Secr::showAccountLabel(int i, const QString &account, const QString &missing)
{
    // A chart account the seek does not find shows the `missing` text instead of a label.
    app::ui::LoadStep([&] {
        platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
        Label2[i]->SetCaption(refdata::SeekEntryAccount(plancpt, account)
                                  ? plancpt.Field(fields::pclib).toString()
                                  : missing);
    });
}

void Secr::Timer1_Timer()
{
    Timer1->SetEnabled(false);
    // A new piece with models preferred opens the model search before anything else.
    if (app::St().PreferVoucherModels && PieceLoaded == 0)
        Command1_Click();
    // The stored method is selected only now because Form_Load filled the list after setting
    // PaymentIndex.
    Combo1->SetListIndex(PaymentIndex);
    WindowReady = true;
    // Focus goes to the day box when it is usable, else to the first account box for added lines,
    // else to the label box.
    if (Text6->Enabled())
        Text6->SetFocus();
    else if (AddingLines)
        Text1[0]->SetFocus();
    else
        Text4->SetFocus();
}

void Secr::Command5_Click()
{
    // A piece limited to its header is checked and rewritten through the header path only.
    if (HeaderOnly)
        SaveValidatedPieceHeader();
    else
        SavePiece();
}

void Secr::takeBackAccounts(const PieceBoxes &checked)
{
    for (int i = 0; i < PlaceCount; ++i) {
        // Only boxes whose text differs from the checked account are rewritten.
        if (Text1[i]->Text() != checked.places[i].account)
            Text1[i]->SetText(checked.places[i].account);
    }
}

// Nothing is reported as saved that was not: a write that fails leaves the window open.
void Secr::finishSave(const std::function<void()> &write)
{
    if (app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), write))
        app::ui::Leave(*this, true);
}

void Secr::SavePiece()
{
    // A new piece in a journal with no number left is refused before any check.
    if (adding_ && numbersSpent_) {
        platform::MsgBox(app::NoPieceNumberLeft(app::St().JournalCode));
        return;
    }
    PieceBoxes boxes = Boxes();
    // Added lines are checked apart from the stored piece; any other piece is checked whole.
    const PieceAnswer answer = PutToUser(AddingLines ? CheckAddedLines(boxes, checkContext())
                                                     : CheckPiece(boxes, checkContext()));
    // The accounts go back to the window even when the piece is refused, so the user sees the same
    // boxes the checks read.
    if (answer.accountsReached)
        takeBackAccounts(boxes);
    if (answer.accepted)
        finishSave([&] {
            // AddingLines is tested before Mending; WritePiece gets adding_ to write a new piece
            // or rewrite the stored one.
            if (AddingLines)
                AddToPiece(boxes, PieceNumber, loadedRow_);
            else if (Mending)
                MendPiece(boxes, PieceNumber);
            else
                WritePiece(boxes, PieceNumber, adding_);
        });
}

void Secr::SaveValidatedPieceHeader()
{
    const PieceBoxes boxes = Boxes();
    if (PutToUser(CheckPieceHeader(boxes, checkContext())).accepted)
        finishSave([&] { WritePieceHeader(boxes, loaded_, PieceNumber); });
}

PieceContext Secr::checkContext() const
{
    const app::AppState &s = app::St();
    // The checks use the entry month and year and the chart recordset of the app state.
    return ChartContext(s.EntryMonth, s.EntryYear, app::Rs(s.RsPlancpt));
}

void Secr::Command6_Click()
{
    // Cancelling leaves with a false result and writes nothing.
    app::ui::Leave(*this, false);
}

void Secr::Command7_Click()
{
    app::ShowHelp();
}

}   // namespace entry
