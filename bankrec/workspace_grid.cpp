// The reconciliation grid: its rebuild from the database, and the placement, removal and moving
// of one row with the balances below it.
#include "bankrec/workspace_grid.h"

#include "app/cents_sum.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "app/text_helpers.h"
#include "app/ui/grid_guards.h"
#include "bankrec/dates.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

#include <algorithm>
#include <limits>

namespace bankrec {
namespace {

using platform::FlexGrid;
using platform::db::Recordset;

constexpr int ColumnCount = 6;
constexpr int SeparatorHeight = 50;

QString S(const char *text) { return QString::fromUtf8(text); }

// A statement of the account, as read before the rows are built.
struct Statement {
    qint64 bookmark = 0;
    int number = 0;
    QDate date;
    qint64 bank = 0;   // in credit > 0
};

// A bank-only line waiting for its place, with the grid row it last had.
struct PendingBankLine {
    GridRow row;
    qint64 numpi = 0;
};

bool SameAccount(const Recordset &rs, int year, const QString &account)
{
    return rs.Field(fields::numex).toLongLong() == year
        && rs.Field(fields::numcp).toString().compare(account, Qt::CaseInsensitive)
               == 0;
}

qint64 CentsOf(const Recordset &rs)
{
    const QVariant v = rs.Field(fields::ecmon);
    return v.isValid() ? rs.Cents(fields::ecmon) : 0;
}

// The entry line at the current row of ecr as a grid row (its block not yet known).
GridRow EntryRow(const Recordset &ecr)
{
    GridRow r;
    r.kind = RowKind::Entry;
    r.bookmark = ecr.Bookmark();
    r.date = ecr.Field(fields::banqd).toDate();
    const qint64 cents = CentsOf(ecr);
    // A credit of the bank account in the books is money going out of it.
    if (ecr.Field(fields::ecsdc).toString() == app::SideText(app::EntrySide::Credit))
        r.out = cents;
    else
        r.in = cents;
    r.state = app::ReadBankState(ecr);
    const QVariant stored = ecr.Field(fields::numr);
    r.storedRow = stored.isValid() ? int(stored.toLongLong()) : -1;
    r.label = PieceLabel(ecr.Field(fields::jocod).toString(),
                         int(ecr.Field(fields::pinum).toLongLong()),
                         int(ecr.Field(fields::brnum).toLongLong()));
    return r;
}

// The bank-only line at the current row of ajb; its side is the statement's own.
GridRow BankLineRow(const Recordset &ajb)
{
    GridRow r;
    r.kind = RowKind::BankLine;
    r.bookmark = ajb.Bookmark();
    r.date = ajb.Field(fields::ecdat).toDate();
    const qint64 cents = CentsOf(ajb);
    if (app::IsDebitSide(ajb.Field(fields::ecsdc)))
        r.out = cents;
    else
        r.in = cents;
    r.bankKind = app::ReadBankState(ajb);
    const QVariant stored = ajb.Field(fields::numr);
    r.storedRow = stored.isValid() ? int(stored.toLongLong()) : 0;
    r.label = r.bankKind == app::BankState::PreviousYear ? S("  EX - 1")
              : r.bankKind == app::BankState::BankError  ? S("  Err. Bque")
                                                          : QString();
    return r;
}

QString BlockLabel(int statement)
{
    return statement > 0 ? SignedNumber(statement) : QStringLiteral("//");
}

} // namespace

// --- Texts -------------------------------------------------------------------------------------

QString SignedNumber(qint64 n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString PieceLabel(const QString &journal, int piece, int line)
{
    return (journal == QLatin1String("DP") ? S("Dép. ") : S("Rec. ")) + SignedNumber(piece)
        + S(" [") + QString::number(line) + S("]");
}

QString EntryStatusText(int state)
{
    using app::BankState;
    switch (BankState(state)) {
    case BankState::NotSeen: return S("non vu ");
    case BankState::Seen: return S("vu ");
    case BankState::NotSeenMoved: return S("non vu - déplacé");
    case BankState::SeenMoved: return S("vu - déplacé");
    case BankState::PreviousYear: return S("Ex.+ 1");
    case BankState::BankError: return S("Err Bque");
    }
    return QString();
}

app::BankState MovedState(app::BankState state)
{
    using app::BankState;
    return state == BankState::NotSeen ? BankState::NotSeenMoved
           : state == BankState::Seen  ? BankState::SeenMoved
                                       : state;
}

app::BankState ToggledSeenState(app::BankState state)
{
    using app::BankState;
    switch (state) {
    case BankState::NotSeen: return BankState::Seen;
    case BankState::Seen: return BankState::NotSeen;
    case BankState::NotSeenMoved: return BankState::SeenMoved;
    case BankState::SeenMoved: return BankState::NotSeenMoved;
    default: return state;
    }
}

// --- Rows --------------------------------------------------------------------------------------

Workspace::Workspace(FlexGrid &grid) : grid_(grid), rows_(1) {}

const GridRow &Workspace::RowAt(int row) const
{
    static const GridRow none;
    return row >= 0 && row < int(rows_.size()) ? rows_[row] : none;
}

qint64 Workspace::StatementBookmark(int row) const
{
    const GridRow &r = RowAt(row);
    return r.kind == RowKind::Statement || r.kind == RowKind::Compta ? r.bookmark : 0;
}

qint64 Workspace::EntryBookmark(int row) const
{
    const GridRow &r = RowAt(row);
    return r.kind == RowKind::Entry ? r.bookmark : 0;
}

qint64 Workspace::BankLineBookmark(int row) const
{
    const GridRow &r = RowAt(row);
    return r.kind == RowKind::BankLine ? r.bookmark : 0;
}

namespace {

Workspace::BalanceText Balance(qint64 debit, qint64 credit)
{
    if (credit < debit)
        return {app::AmountTextCents(debit - credit), app::SideText(app::EntrySide::Debit)};
    return {app::AmountTextCents(credit - debit), app::SideText(app::EntrySide::Credit)};
}

} // namespace

Workspace::BalanceText Workspace::PriorYearBalance() const
{
    return Balance(bankTotals_.priorYearDebit, bankTotals_.priorYearCredit);
}

Workspace::BalanceText Workspace::BankErrorBalance() const
{
    return Balance(bankTotals_.bankErrorDebit, bankTotals_.bankErrorCredit);
}

// --- Set-up and rebuild ------------------------------------------------------------------------

void Workspace::SetUpGrid()
{
    FlexGrid &g = grid_;
    g.SetRows(2);
    g.SetCols(ColumnCount);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetRow(0);
    struct Column {
        const char *title;
        int width, alignment;
    };
    const Column columns[ColumnCount] = {
        {"N° Relevé", 850, FlexGrid::AlignCenterCenter},
        {"Date", 1300, FlexGrid::AlignCenterCenter},
        {"Débit", 1150, FlexGrid::AlignRightCenter}, {"Crédit", 1150, FlexGrid::AlignRightCenter},
        {"Pièce/Ecart", 1200, FlexGrid::AlignRightCenter},
        {"Diagnostic", 1300, FlexGrid::AlignLeftCenter}};
    for (int c = 0; c < ColumnCount; ++c) {
        g.SetColWidth(c, columns[c].width);
        g.SetTextMatrix(0, c, S(columns[c].title));
        g.SetColAlignment(c, columns[c].alignment);
    }
    for (int c = 1; c < ColumnCount; ++c) {
        g.SetCol(c);
        g.SetCellAlignment(FlexGrid::AlignCenterCenter);
    }
    g.SetMergeCol(0, true);
    rows_.assign(2, GridRow{});
}

void Workspace::buildRows()
{
    app::AppState &s = app::St();
    const int year = s.CurrentFiscalYear;
    rows_.assign(1, GridRow{});   // the title row
    afterIn_ = afterOut_ = 0;
    bankTotals_ = {};
    LastStatement = 0;
    SelectRow = 0;

    const YearBounds bounds = WorkingYear();
    yearFirst_ = bounds.first;
    yearLast_ = bounds.last;
    s.FiscalYearStart = yearFirst_;
    s.FiscalYearEnd = yearLast_;

    Recordset &plancpt = app::Rs(s.RsPlancpt);
    if (AccountBookmark != 0) {
        plancpt.SetBookmark(AccountBookmark);
        BankAccount = plancpt.Text(fields::numcp);
    }

    // The statements, in number order.
    std::vector<Statement> statements;
    Recordset &crabr = app::Rs(s.RsCrabr);
    crabr.SetIndex(QStringLiteral("crabr01"));
    crabr.Seek(QStringLiteral(">="), {year, BankAccount});
    for (; !crabr.NoMatch() && !crabr.Eof() && SameAccount(crabr, year, BankAccount);
         crabr.MoveNext()) {
        const qint64 cents = CentsOf(crabr);
        const bool debit = app::IsDebitSide(crabr.Field(fields::ecsdc));
        statements.push_back({crabr.Bookmark(), int(crabr.Int(fields::numr)),
                              crabr.Field(fields::datfin).toDate(),
                              debit ? -cents : cents});
    }

    // The bank-only lines, by date, then by the row they last had.
    std::vector<PendingBankLine> bankLines;
    Recordset &ajb = app::Rs(s.RsAjb);
    ajb.SetIndex(QStringLiteral("ajb02"));
    ajb.Seek(QStringLiteral(">="), {year, BankAccount});
    for (; !ajb.NoMatch() && !ajb.Eof() && SameAccount(ajb, year, BankAccount); ajb.MoveNext())
        bankLines.push_back({BankLineRow(ajb), ajb.Field(fields::numpi).toLongLong()});
    std::stable_sort(bankLines.begin(), bankLines.end(),
                     [](const PendingBankLine &a, const PendingBankLine &b) {
                         if (a.row.date != b.row.date)
                             return a.row.date < b.row.date;
                         return a.row.storedRow < b.row.storedRow;
                     });
    size_t nextBankLine = 0;
    qint64 blockIn = 0, blockOut = 0;

    auto push = [this](GridRow row) {
        rows_.push_back(std::move(row));
        return int(rows_.size()) - 1;
    };
    // The bank-only lines that come before a line dated `limit` and stored at `position`; a
    // line that must wait holds back those behind it.
    auto placeBankLines = [&](const QDate &limit, int position, int block) {
        while (nextBankLine < bankLines.size()) {
            GridRow &line = bankLines[nextBankLine].row;
            if (line.date > limit || line.storedRow > position)
                return;
            line.statement = block;
            countBankLine(line, +1);
            if (block > 0) {
                app::AddCents(blockIn, line.in);
                app::AddCents(blockOut, line.out);
            }
            const qint64 bookmark = line.bookmark;
            if (ShowDetail) {
                const int r = push(line);
                if (SelectBankLine != 0 && bookmark == SelectBankLine)
                    SelectRow = r;
            }
            ++nextBankLine;
        }
    };

    // The entry lines of the account, by bank date: one forward walk shared by every block.
    Recordset &ecr = app::Rs(s.RsEcr);
    ecr.SetIndex(QStringLiteral("ecr05"));
    ecr.Seek(QStringLiteral(">="), {year, BankAccount});
    auto onLine = [&] {
        return !ecr.NoMatch() && !ecr.Eof() && SameAccount(ecr, year, BankAccount);
    };
    auto entryRow = [&](int block) {
        GridRow r = EntryRow(ecr);
        r.statement = block;
        const bool chosen = ShowDetail && !SelectJournal.isEmpty()
            && ecr.Field(fields::jocod).toString() == SelectJournal
            && ecr.Field(fields::pinum).toLongLong() == SelectPiece
            && ecr.Field(fields::brnum).toLongLong() == SelectLine;
        return std::pair{r, chosen};
    };

    qint64 books = 0;
    for (const Statement &st : statements) {
        push(GridRow{});
        GridRow statementRow;
        statementRow.kind = RowKind::Statement;
        statementRow.bookmark = st.bookmark;
        statementRow.statement = st.number;
        statementRow.date = st.date;
        statementRow.bank = st.bank;
        if (st.number <= 0) {
            // The opening balance: the books start from it.
            app::AddCents(books, st.bank);
        } else {
            blockIn = blockOut = 0;
            // Lines dated on or before the opening statement lie in the first block.
            while (onLine() && ecr.Field(fields::banqd).toDate() <= st.date) {
                auto [r, chosen] = entryRow(st.number);
                placeBankLines(r.date, r.storedRow, st.number);
                app::AddCents(blockIn, r.in);
                app::AddCents(blockOut, r.out);
                if (ShowDetail) {
                    const int at = push(std::move(r));
                    if (chosen)
                        SelectRow = at;
                }
                ecr.MoveNext();
            }
            placeBankLines(st.date, std::numeric_limits<int>::max(), st.number);
            app::AddCents(books, app::DiffCents(blockIn, blockOut));
        }
        const int at = push(statementRow);
        if (st.number == SelectStatement)
            SelectRow = at;
        LastStatement = st.number;
        if (st.number > 0) {
            GridRow compta = statementRow;
            compta.kind = RowKind::Compta;
            compta.books = books;
            push(compta);
        }
        push(GridRow{});
    }

    // The lines on no statement.
    for (; onLine(); ecr.MoveNext()) {
        auto [r, chosen] = entryRow(0);
        app::AddCents(afterIn_, r.in);
        app::AddCents(afterOut_, r.out);
        if (ShowDetail) {
            placeBankLines(r.date, r.storedRow, 0);
            const int at = push(std::move(r));
            if (chosen)
                SelectRow = at;
        }
    }
    // Bank-only lines after the last entry line still count, and show with the detail.
    placeBankLines(QDate(9999, 12, 31), std::numeric_limits<int>::max(), 0);

    GridRow closing;
    closing.kind = RowKind::Closing;
    closing.date = yearLast_.isValid() ? yearLast_.addDays(1) : QDate();
    push(closing);
}

void Workspace::RebuildGrid()
{
    app::ui::RedrawOff frozen(grid_);
    GridReady = false;
    CurrentRow = 0;
    try {
        buildRows();
    } catch (...) {
        // What was read stays; the grid always ends on its closing row.
        if (rows_.empty() || rows_.back().kind != RowKind::Closing) {
            GridRow closing;
            closing.kind = RowKind::Closing;
            closing.date = yearLast_.isValid() ? yearLast_.addDays(1) : QDate();
            rows_.push_back(closing);
        }
        render();
        throw;
    }
    render();
}

void Workspace::render()
{
    FlexGrid &g = grid_;
    g.SetRow(0);
    g.SetCol(0);
    g.SetRows(1);
    g.SetRows(int(rows_.size()));
    for (int r = 1; r < int(rows_.size()); ++r)
        renderRow(r);
    CurrentRow = int(rows_.size()) - 1;
}

void Workspace::shade(int row)
{
    FlexGrid &g = grid_;
    g.SetRow(row);
    g.SetCol(1);
    g.SetColSel(ColumnCount - 1);
    g.SetFillStyle(FlexGrid::FillRepeat);
    g.SetCellBackColor(g.BackColorFixed());
    g.SetFillStyle(FlexGrid::FillSingle);
    g.SetColSel(1);
}

void Workspace::renderRow(int row)
{
    FlexGrid &g = grid_;
    const GridRow &r = rows_[row];
    auto bold0 = [&g, row](const QString &text) {
        g.SetRow(row);
        g.SetCol(0);
        g.SetCellFontBold(true);
        g.SetTextMatrix(row, 0, text);
    };
    auto amounts = [&g, row](qint64 out, qint64 in) {
        g.SetTextMatrix(row, 2, out != 0 ? app::AmountTextCents(out) : QString());
        g.SetTextMatrix(row, 3, in != 0 ? app::AmountTextCents(in) : QString());
    };
    switch (r.kind) {
    case RowKind::Separator:
        g.SetRowHeight(row, SeparatorHeight);
        shade(row);
        break;
    case RowKind::Statement:
        bold0(S("N°") + SignedNumber(r.statement));
        g.SetTextMatrix(row, 1, Dtoc(r.date));
        if (r.bank < 0)
            amounts(-r.bank, 0);
        else
            amounts(0, r.bank);
        g.SetTextMatrix(row, 5, S("(Relevé Banque)"));
        shade(row);
        g.SetCol(4);
        g.SetCellAlignment(FlexGrid::AlignCenterCenter);
        break;
    case RowKind::Compta:
        renderCompta(row);
        break;
    case RowKind::Closing:
        renderClosing(row);
        break;
    case RowKind::Entry:
    case RowKind::BankLine:
        bold0(BlockLabel(r.statement));
        g.SetTextMatrix(row, 1, Dtoc(r.date));
        amounts(r.out, r.in);
        g.SetCol(4);
        g.SetCellAlignment(FlexGrid::AlignLeftCenter);
        g.SetTextMatrix(row, 4, r.label);
        if (r.kind == RowKind::Entry) {
            ShowEntryStatus(row, int(r.state));
        } else {
            g.SetCol(5);
            g.SetCellBackColor(Colours.bankLineBack);
            g.SetCellForeColor(Colours.bankLineFore);
            g.SetTextMatrix(row, 5, S("Ecr. Banque"));
        }
        break;
    }
}

void Workspace::renderCompta(int row)
{
    FlexGrid &g = grid_;
    const GridRow &r = rows_[row];
    const bool fresh = g.TextMatrix(row, 0).isEmpty();
    if (fresh) {
        g.SetRow(row);
        g.SetCol(0);
        g.SetCellFontBold(true);
        g.SetTextMatrix(row, 0, S("Compta"));
        g.SetTextMatrix(row, 1, Dtoc(r.date));
        shade(row);
        g.SetCol(4);
        g.SetCellForeColor(Colours.differenceFore);
    }
    // Books' balance on the side the bank would show it; then bank minus books.
    g.SetTextMatrix(row, 2, r.books < 0 ? app::AmountTextCents(-r.books) : QString());
    g.SetTextMatrix(row, 3, r.books > 0 ? app::AmountTextCents(r.books) : QString());
    g.SetTextMatrix(row, 4, app::AmountTextCents(app::DiffCents(r.bank, r.books)));
}

void Workspace::renderClosing(int row)
{
    FlexGrid &g = grid_;
    if (g.TextMatrix(row, 0).isEmpty()) {
        g.SetRow(row);
        g.SetCol(0);
        g.SetCellFontBold(true);
        g.SetTextMatrix(row, 0, S("Compta"));
        g.SetTextMatrix(row, 1, Dtoc(rows_[row].date));
        g.SetTextMatrix(row, 5, S("solde EX / EX+1"));
        shade(row);
    }
    const qint64 net = afterIn_ - afterOut_;
    g.SetTextMatrix(row, 2, net < 0 ? app::AmountTextCents(-net) : QString());
    g.SetTextMatrix(row, 3, net > 0 ? app::AmountTextCents(net) : QString());
    g.SetTextMatrix(row, 4, app::AmountTextCents(-net));
}

void Workspace::ShowEntryStatus(int row, int state)
{
    FlexGrid &g = grid_;
    g.SetRow(row);
    g.SetCol(5);
    const bool seen = app::IsSeen(app::BankState(state));
    g.SetCellBackColor(seen ? Colours.seenBack : Colours.unseenBack);
    g.SetCellForeColor(seen ? Colours.seenFore : Colours.unseenFore);
    if (const QString text = EntryStatusText(state); !text.isEmpty())
        g.SetTextMatrix(row, 5, text);
}

void Workspace::SetEntryState(int row, app::BankState state)
{
    if (RowAt(row).kind != RowKind::Entry)
        return;
    rows_[row].state = state;
    ShowEntryStatus(row, int(state));
}

void Workspace::countBankLine(const GridRow &row, int sign)
{
    qint64 *debit = nullptr, *credit = nullptr;
    if (row.bankKind == app::BankState::PreviousYear) {
        debit = &bankTotals_.priorYearDebit;
        credit = &bankTotals_.priorYearCredit;
    } else if (row.bankKind == app::BankState::BankError) {
        debit = &bankTotals_.bankErrorDebit;
        credit = &bankTotals_.bankErrorCredit;
    } else {
        return;
    }
    app::AddCents(*debit, app::SignedCents(sign, row.out));
    app::AddCents(*credit, app::SignedCents(sign, row.in));
}

// --- Incremental changes -----------------------------------------------------------------------

void Workspace::InsertGridRow(int index)
{
    grid_.AddItem(QString(), index);
    rows_.insert(rows_.begin() + index, GridRow{});
    if (DragSourceRow >= index)
        ++DragSourceRow;
    if (PreviousRow >= index)
        ++PreviousRow;
}

void Workspace::RemoveGridRow(int index)
{
    grid_.RemoveItem(index);
    rows_.erase(rows_.begin() + index);
    if (DragTargetRow > index)
        --DragTargetRow;
    if (PreviousRow > index)
        --PreviousRow;
}

int Workspace::blockOf(int index) const
{
    for (int i = index + 1; i < int(rows_.size()); ++i) {
        const GridRow &r = rows_[i];
        if (r.kind == RowKind::Statement)
            return r.statement;
        if (r.kind == RowKind::Entry || r.kind == RowKind::BankLine)
            return r.statement;
        if (r.kind == RowKind::Closing)
            return 0;
    }
    return 0;
}

void Workspace::applyAmounts(const GridRow &row, int below, int sign)
{
    if (row.kind != RowKind::Entry && row.kind != RowKind::BankLine)
        return;
    if (row.statement == 0) {
        // After the last statement only entry lines make the closing row's balance.
        if (row.kind == RowKind::Entry) {
            app::AddCents(afterIn_, app::SignedCents(sign, row.in));
            app::AddCents(afterOut_, app::SignedCents(sign, row.out));
            renderClosing(int(rows_.size()) - 1);
        }
        return;
    }
    const qint64 delta = app::SignedCents(sign, app::DiffCents(row.in, row.out));
    for (int i = below; i < int(rows_.size()); ++i) {
        GridRow &r = rows_[i];
        if (r.kind == RowKind::Compta) {
            app::AddCents(r.books, delta);
            renderCompta(i);
        } else if (r.kind == RowKind::Closing
                   || ((r.kind == RowKind::Entry || r.kind == RowKind::BankLine)
                       && r.statement == 0)) {
            break;
        }
    }
}

void Workspace::RemoveRowAmounts(int index)
{
    applyAmounts(RowAt(index), index + 1, -1);
}

void Workspace::RemoveBankLineRow(int index)
{
    if (RowAt(index).kind != RowKind::BankLine)
        return;
    countBankLine(rows_[index], -1);
    RemoveRowAmounts(index);
    RemoveGridRow(index);
}

int Workspace::PlaceNewPieceRow(qint64 entryBookmark)
{
    Recordset &ecr = app::Rs(app::St().RsEcr);
    ecr.SetBookmark(entryBookmark);
    GridRow line = EntryRow(ecr);
    // The block the line's bank date belongs to, after the rows of the same date there.
    int at = int(rows_.size()) - 1;
    for (int i = 1; i < int(rows_.size()); ++i) {
        const GridRow &r = rows_[i];
        const bool lineRow = r.kind == RowKind::Entry || r.kind == RowKind::BankLine;
        if ((lineRow && r.date > line.date)
            || (r.kind == RowKind::Statement && r.statement > 0 && r.date >= line.date)) {
            at = i;
            break;
        }
        if (r.kind == RowKind::Closing) {
            at = i;
            break;
        }
    }
    const GridRow &there = rows_[at];
    line.statement = there.kind == RowKind::Closing ? 0 : there.statement;
    if (!ShowDetail) {
        applyAmounts(line, at, +1);
        return 0;
    }
    InsertGridRow(at);
    rows_[at] = line;
    renderRow(at);
    applyAmounts(rows_[at], at + 1, +1);
    return at;
}

int Workspace::DropTarget(int source, int target) const
{
    const int last = int(rows_.size()) - 1;
    if (target <= 0 || target > last || target == source)
        return 0;
    // Separators and the opening balance take no line: the row goes to the next that does.
    while (target < last
           && (rows_[target].kind == RowKind::Separator
               || (rows_[target].kind == RowKind::Statement && rows_[target].statement <= 0)))
        ++target;
    if (rows_[target].kind == RowKind::Compta && rows_[target - 1].kind == RowKind::Statement)
        --target;
    if (target == source || target == source + 1)
        return 0;
    return target;
}

void Workspace::placeMovedRow(int index)
{
    GridRow &row = rows_[index];
    const QDate date = rows_[index + 1].date;
    app::AppState &s = app::St();
    if (row.kind == RowKind::Entry) {
        Recordset &ecr = app::Rs(s.RsEcr);
        ecr.SetBookmark(row.bookmark);
        app::WaitEdit(ecr);
        ecr.SetField(fields::banqd, date);
        app::WriteBankState(ecr, MovedState(app::ReadBankState(ecr)));
        ecr.Update();
        row = EntryRow(ecr);
    } else if (row.kind == RowKind::BankLine) {
        Recordset &ajb = app::Rs(s.RsAjb);
        ajb.SetBookmark(row.bookmark);
        app::WaitEdit(ajb);
        ajb.SetField(fields::ecdat, date);
        ajb.Update();
        row = BankLineRow(ajb);
    }
    row.statement = blockOf(index);
    renderRow(index);
    applyAmounts(row, index + 1, +1);
}

int Workspace::MoveRow(int source, int target)
{
    const RowKind kind = RowAt(source).kind;
    if ((kind != RowKind::Entry && kind != RowKind::BankLine) || target <= 0
        || target >= int(rows_.size()) || target == source || target == source + 1)
        return source;
    const GridRow moved = rows_[source];
    InsertGridRow(target);
    if (source >= target)
        ++source;
    rows_[target].kind = moved.kind;
    rows_[target].bookmark = moved.bookmark;
    try {
        placeMovedRow(target);
    } catch (...) {
        // The line could not be written: the grid stays as it was.
        rows_[target] = GridRow{};
        RemoveGridRow(target);
        throw;
    }
    RemoveRowAmounts(source);
    RemoveGridRow(source);
    if (target > source)
        --target;
    return target;
}

} // namespace bankrec
