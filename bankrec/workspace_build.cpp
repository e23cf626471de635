// The reconciliation grid's full rebuild: the statements and the bank-only lines of the account
// are read first, then one forward walk over its entry lines, by bank date, lays out the blocks
// one statement after the other, with the bank-only lines merged in where they belong.
#include "bankrec/workspace_grid.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "app/ui/grid_guards.h"
#include "bankrec/dates.h"
#include "bankrec/workspace_lines.h"
#include "platform/db/recordset.h"

#include <algorithm>
#include <limits>

namespace bankrec {
namespace {

using platform::db::Recordset;

constexpr int AnyStoredRow = std::numeric_limits<int>::max();

// A statement of the account, as read before the rows are built.
struct Statement {
    qint64 bookmark = 0;
    int number = 0;
    QDate date;
    qint64 bank = 0;   // in credit > 0
};

// The statements of the account in year `year`, in number order.
std::vector<Statement> ReadStatements(int year, const QString &account)
{
    std::vector<Statement> statements;
    Recordset &crabr = app::Rs(app::St().RsCrabr);
    crabr.SetIndex(QStringLiteral("crabr01"));
    const auto ofAccount = [&](const Recordset &r) { return SameAccount(r, year, account); };
    for (Recordset &row : crabr.RowsFrom(QStringLiteral(">="), {year, account}).While(ofAccount)) {
        const bool debit = app::IsDebitSide(row.Field(fields::ecsdc));
        const qint64 bank = app::SignedCents(debit ? -1 : 1, AmountOf(row));   // credit > 0
        statements.push_back(
            {row.Bookmark(), int(row.Int(fields::numr)), row.Field(fields::datfin).toDate(), bank});
    }
    return statements;
}

// The bank-only lines of the account in year `year`, by date, then by the row they last had.
std::vector<GridRow> ReadBankLines(int year, const QString &account)
{
    std::vector<GridRow> lines;
    Recordset &ajb = app::Rs(app::St().RsAjb);
    ajb.SetIndex(QStringLiteral("ajb02"));
    const auto ofAccount = [&](const Recordset &r) { return SameAccount(r, year, account); };
    for (Recordset &line : ajb.RowsFrom(QStringLiteral(">="), {year, account}).While(ofAccount))
        lines.push_back(BankLineRow(line));
    std::stable_sort(lines.begin(), lines.end(), [](const GridRow &a, const GridRow &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.storedRow < b.storedRow;
    });
    return lines;
}

GridRow StatementRow(const Statement &st)
{
    GridRow row;
    row.kind = RowKind::Statement;
    row.bookmark = st.bookmark;
    row.statement = st.number;
    row.date = st.date;
    row.bank = st.bank;
    return row;
}

}   // namespace

// Lays the rows out into the workspace, block by block. It walks RsEcr forward once, by bank
// date, from the account's first line; the bank-only lines wait in their own order and join
// the walk where their date and stored row come.
class Workspace::RowBuilder {
public:
    RowBuilder(Workspace &ws, int year, std::vector<GridRow> bankLines)
        : ws_(ws), year_(year), ecr_(app::Rs(app::St().RsEcr)), bankLines_(std::move(bankLines))
    {
        ecr_.SetIndex(QStringLiteral("ecr05"));
        ecr_.Seek(QStringLiteral(">="), {year_, ws_.BankAccount});
    }

    // A separator, the lines of the statement's block, the statement row, its Compta row with
    // the books' balance at its date, and a separator.
    void AddStatement(const Statement &st)
    {
        push(GridRow{});
        if (st.number <= 0)
            app::AddCents(books_, st.bank);   // the opening balance: the books start from it
        else
            addBlockLines(st);
        const GridRow statementRow = StatementRow(st);
        const int at = push(statementRow);
        if (st.number == ws_.SelectStatement)
            ws_.SelectRow = at;
        ws_.LastStatement = st.number;
        if (st.number > 0) {
            GridRow compta = statementRow;
            compta.kind = RowKind::Compta;
            compta.books = books_;
            push(compta);
        }
        push(GridRow{});
    }

    // The lines on no statement: they make the closing row's balance.
    void AddLinesAfterStatements()
    {
        for (; onLine(); ecr_.MoveNext()) {
            const auto [r, chosen] = entryRow(0);
            app::AddCents(ws_.afterIn_, r.in);
            app::AddCents(ws_.afterOut_, r.out);
            if (ws_.ShowDetail) {
                placeBankLines(r.date, r.storedRow, 0);
                showLine(r, chosen);
            }
        }
        // Bank-only lines after the last entry line still count, and show with the detail.
        placeBankLines(QDate(9999, 12, 31), AnyStoredRow, 0);
    }

    void AddClosingRow() { push(ws_.closingRow()); }

private:
    bool onLine() const
    {
        return !ecr_.NoMatch() && !ecr_.Eof() && SameAccount(ecr_, year_, ws_.BankAccount);
    }

    int push(GridRow row)
    {
        ws_.rows_.push_back(std::move(row));
        return int(ws_.rows_.size()) - 1;
    }

    // A line's row, shown with the detail; the row the rebuild selects when chosen.
    void showLine(const GridRow &row, bool chosen)
    {
        if (!ws_.ShowDetail)
            return;
        const int at = push(row);
        if (chosen)
            ws_.SelectRow = at;
    }

    // The entry line at the walk's row in block `block`, and whether the Select keys name it.
    std::pair<GridRow, bool> entryRow(int block) const
    {
        GridRow r = EntryRow(ecr_);
        r.statement = block;
        const bool chosen = ws_.ShowDetail && !ws_.SelectJournal.isEmpty()
                            && ecr_.Field(fields::jocod).toString() == ws_.SelectJournal
                            && ecr_.Field(fields::pinum).toLongLong() == ws_.SelectPiece
                            && ecr_.Field(fields::brnum).toLongLong() == ws_.SelectLine;
        return {r, chosen};
    }

    // The entry and bank-only lines of the statement's block: those dated up to its date (so
    // lines dated on or before the opening statement lie in the first block). The books'
    // balance takes in what the block moves.
    void addBlockLines(const Statement &st)
    {
        blockIn_ = blockOut_ = 0;
        for (; onLine() && ecr_.Field(fields::banqd).toDate() <= st.date; ecr_.MoveNext()) {
            const auto [r, chosen] = entryRow(st.number);
            placeBankLines(r.date, r.storedRow, st.number);
            app::AddCents(blockIn_, r.in);
            app::AddCents(blockOut_, r.out);
            showLine(r, chosen);
        }
        placeBankLines(st.date, AnyStoredRow, st.number);
        app::AddCents(books_, app::DiffCents(blockIn_, blockOut_));
    }

    // The bank-only lines that come before a line dated `limit` and stored at `position`; a
    // line that must wait holds back those behind it.
    void placeBankLines(const QDate &limit, int position, int block)
    {
        for (; nextBankLine_ < bankLines_.size(); ++nextBankLine_) {
            GridRow &line = bankLines_[nextBankLine_];
            if (line.date > limit || line.storedRow > position)
                return;
            line.statement = block;
            ws_.countBankLine(line, +1);
            if (block > 0) {
                app::AddCents(blockIn_, line.in);
                app::AddCents(blockOut_, line.out);
            }
            showLine(line, ws_.SelectBankLine != 0 && line.bookmark == ws_.SelectBankLine);
        }
    }

    Workspace &ws_;
    const int year_;
    Recordset &ecr_;
    std::vector<GridRow> bankLines_;
    size_t nextBankLine_ = 0;
    qint64 blockIn_ = 0, blockOut_ = 0;   // what the current block moves in and out
    qint64 books_ = 0;                    // the books' balance at the last statement
};

void Workspace::startRows()
{
    rows_.assign(1, GridRow{});   // the title row
    afterIn_ = afterOut_ = 0;
    bankTotals_ = {};
    LastStatement = 0;
    SelectRow = 0;
}

void Workspace::readYear()
{
    const YearBounds bounds = WorkingYear();
    yearFirst_ = bounds.first;
    yearLast_ = bounds.last;
    app::AppState &s = app::St();
    s.FiscalYearStart = yearFirst_;
    s.FiscalYearEnd = yearLast_;
}

GridRow Workspace::closingRow() const
{
    GridRow closing;
    closing.kind = RowKind::Closing;
    closing.date = yearLast_.isValid() ? yearLast_.addDays(1) : QDate();
    return closing;
}

void Workspace::buildRows()
{
    startRows();
    readYear();
    if (AccountBookmark != 0)
        PutAccountBack();
    const int year = app::St().CurrentFiscalYear;
    const std::vector<Statement> statements = ReadStatements(year, BankAccount);
    RowBuilder builder(*this, year, ReadBankLines(year, BankAccount));
    for (const Statement &st : statements)
        builder.AddStatement(st);
    builder.AddLinesAfterStatements();
    builder.AddClosingRow();
}

void Workspace::RebuildGrid()
{
    app::ui::RedrawOff frozen(grid_);
    try {
        buildRows();
    } catch (...) {
        // What was read stays; the grid always ends on its closing row.
        if (rows_.empty() || rows_.back().kind != RowKind::Closing)
            rows_.push_back(closingRow());
        render();
        throw;
    }
    render();
}

}   // namespace bankrec
