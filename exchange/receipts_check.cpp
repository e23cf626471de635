// The check pass of the receipts import.
#include "exchange/receipts_check.h"

#include "app/fields.h"
#include "app/money.h"
#include "app/schema.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "refdata/account_rules.h"
#include "refdata/fiscal_years.h"

#include <QHash>
#include <QStringList>
#include <limits>
#include <set>

namespace exchange {

bool ReceiptsCheck::Passed() const
{
    return badAccountCount == 0 && badPaymentDateCount == 0 && badAmountCount == 0
           && unbalancedCount == 0 && mixedDateCount == 0 && repeatedLineCount == 0
           && badNumberCount == 0 && badBytesCount == 0;
}

QString CheckMessage(const ReceiptsCheck &check)
{
    QStringList blocking;
    if (check.repeatedLineCount > 0) {
        blocking << QStringLiteral("Numéros de ligne en double dans une pièce : %1 ligne(s).")
                        .arg(check.repeatedLineCount);
    }
    if (check.badNumberCount > 0) {
        blocking << QStringLiteral(
                        "Numéros de pièce ou de ligne négatifs ou trop grands : %1 ligne(s).")
                        .arg(check.badNumberCount);
    }
    if (check.badBytesCount > 0) {
        // The first lines are enough to find the fault in the file.
        constexpr int named = 10;
        QStringList numbers;
        for (const CheckedReceipt &r : check.lines) {
            if (!(r.faults & BadBytes))
                continue;
            if (numbers.size() == named) {
                numbers << QStringLiteral("…");
                break;
            }
            numbers << QString::number(r.fileLine);
        }
        const QString why = check.unreadable == UnreadableBytes::NotInCodePage
                                ? QStringLiteral("codes non définis en Windows-1252")
                                : QStringLiteral("UTF-8 non valide");
        blocking << QStringLiteral("Caractères illisibles (%1) : ligne(s) %2 du fichier.")
                        .arg(why, numbers.join(QStringLiteral(", ")));
    }
    QStringList warnings;
    if (check.cutLabelCount > 0) {
        warnings << QStringLiteral("Libellés de plus de %1 caractères, coupés à %1 : %2 ligne(s).")
                        .arg(check.labelSize)
                        .arg(check.cutLabelCount);
    }
    if (check.cutReferenceCount > 0) {
        warnings << QStringLiteral(
                        "Références de plus de %1 caractères, coupées à %1 : %2 ligne(s).")
                        .arg(check.referenceSize)
                        .arg(check.cutReferenceCount);
    }
    QStringList parts;
    const auto part = [&parts](const QString &heading, const QStringList &points) {
        if (points.isEmpty())
            return;
        parts << heading;
        for (const QString &point : points)
            parts << QStringLiteral("- ") + point;
    };
    part(QStringLiteral("Bloquent l'importation (lignes marquées en rouge dans la colonne "
                        "Jnal) :"),
         blocking);
    part(QStringLiteral("Avertissements, qui ne bloquent pas l'importation :"), warnings);
    return parts.join(u'\n');
}

namespace {

// Whether each account met is a level-9 account of the chart, sought once per account.
class ChartAccounts {
public:
    explicit ChartAccounts(platform::db::Recordset &plan) : plan_(plan) {}
    bool Has(const QString &account)
    {
        const auto it = known_.constFind(account);
        if (it != known_.constEnd())
            return *it;
        const bool found = refdata::SeekEntryAccount(plan_, account);
        known_.insert(account, found);
        return found;
    }

private:
    platform::db::Recordset &plan_;
    QHash<QString, bool> known_;
};

// Piece and line numbers are 32-bit integers in the books (entry::NewEntryLine), never below 0: a
// number beyond them, or beyond what the file's digits can give, is not taken.
bool IsBooksNumber(std::optional<qint64> n)
{
    return n && *n >= 0 && *n <= std::numeric_limits<int>::max();
}

// The widths of the entry line's text fields that the file fills.
struct EntryTextSizes {
    int account = app::DossierTextSize(QStringLiteral("ecr"), fields::numcp);
    int label = app::DossierTextSize(QStringLiteral("ecr"), fields::eclib);
    int reference = app::DossierTextSize(QStringLiteral("ecr"), fields::refpi);
};

// The text cut to `size` characters, a character written in two UTF-16 units kept whole or
// left out whole; `cut` is set when something was left out.
QString CutToSize(const QString &text, int size, bool &cut)
{
    cut = text.size() > size;
    if (!cut)
        return text;
    qsizetype keep = size;
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep);
}

// The amount of an amount field (0 without a column); the field is kept as written when it holds
// more than an amount.
std::optional<qint64> ReadAmount(const ReceiptsFileLine &line, int column, bool inCents,
                                 QString &unread)
{
    if (column == 0)
        return 0;
    const QString field = line.Field(column);
    const std::optional<qint64> cents = app::FileAmountCents(field, inCents);
    if (!cents)
        unread = field;
    return cents;
}

int MethodOf(const ReceiptsLayout &layout, const QString &code)
{
    for (int k = 0; k < 9; ++k) {
        if (layout.methodCodes[std::size_t(k)] == code)
            return k + 1;
    }
    return 0;
}

// Reads the fields of one line and checks everything but the piece's shared rules.
CheckedReceipt ReadLine(const ReceiptsFileLine &line, const ReceiptsLayout &served,
                        const refdata::FiscalPeriod &year, const EntryTextSizes &sizes,
                        ChartAccounts &plan, ReceiptsCheck &check)
{
    CheckedReceipt r;
    r.fileLine = line.fileLine;
    if (line.badBytes != UnreadableBytes::None) {
        r.faults |= BadBytes;
        ++check.badBytesCount;
        check.unreadable = line.badBytes;
    }
    r.pieceText = line.Field(served.piece);
    const std::optional<qint64> piece = FileNumber(r.pieceText);
    r.piece = piece.value_or(0);
    if (!IsBooksNumber(piece))
        r.faults |= BadPieceNumber;
    r.lineText = line.Field(served.line);
    r.extractionDate = ParseOptionalFileDate(line.Field(served.extractionDate));
    r.account = line.Field(served.account);
    // The label and the reference are cut as the grid shows them and the import writes them.
    bool cut = false;
    r.reference = CutToSize(line.Field(served.reference), sizes.reference, cut);
    if (cut) {
        r.faults |= CutReference;
        ++check.cutReferenceCount;
    }
    r.label = CutToSize(line.Field(served.label), sizes.label, cut);
    if (cut) {
        r.faults |= CutLabel;
        ++check.cutLabelCount;
    }
    r.methodCode = line.Field(served.methodCode);
    r.methodLabel = line.Field(served.methodLabel);
    r.paymentDate = ParseFileDate(line.Field(served.paymentDate));
    r.invoiceDate = ParseOptionalFileDate(line.Field(served.invoiceDate));

    // An account longer than its field is never cut: cut, it would name another account.
    if (served.account == 0 || r.account.size() > sizes.account || !plan.Has(r.account)) {
        r.faults |= BadAccount;
        ++check.badAccountCount;
    }

    const std::optional<qint64> debit = ReadAmount(line, served.debit, served.amountsInCents,
                                                   r.unreadDebit);
    const std::optional<qint64> credit = ReadAmount(line, served.credit, served.amountsInCents,
                                                    r.unreadCredit);
    r.debitCents = debit.value_or(0);
    r.creditCents = credit.value_or(0);
    const auto outOfBounds = [](qint64 cents) { return cents < 0 || cents > app::MaxLineCents; };
    if (!debit || !credit || (r.debitCents == 0) == (r.creditCents == 0)
        || outOfBounds(r.debitCents) || outOfBounds(r.creditCents)) {
        r.faults |= BadAmount;
        ++check.badAmountCount;
    }

    // Without a code column every line has payment method 0, and no fault.
    if (served.methodCode != 0)
        r.method = MethodOf(served, r.methodCode);
    if (served.methodCode != 0 && r.method == 0) {
        r.faults |= BadMethod;
        ++check.badMethodCount;
    }

    if (!r.paymentDate) {
        r.faults |= BadPaymentDate;
        ++check.badPaymentDateCount;
    } else if (*r.paymentDate < year.first || *r.paymentDate > year.last) {
        r.faults |= OutsideYear;
        check.otherYears = true;
    }
    return r;
}

}   // namespace

ReceiptsCheck CheckReceipts(const std::vector<ReceiptsFileLine> &lines,
                            const ReceiptsLayout &layout)
{
    const ReceiptsLayout served = ServedLayout(layout);
    app::AppState &s = app::St();
    ChartAccounts plan(app::Rs(s.RsPlancpt));
    const refdata::FiscalPeriod year = refdata::PeriodOfRow(app::Rs(s.RsExo));
    const EntryTextSizes sizes;

    ReceiptsCheck check;
    check.labelSize = sizes.label;
    check.referenceSize = sizes.reference;
    check.lines.reserve(lines.size());
    qint64 debitTotal = 0;
    qint64 creditTotal = 0;
    QString piecePaymentText;
    std::set<qint64> pieceLineNumbers;
    // A file that numbers lines from 0 has every explicit number shifted by 1 from the first 0
    // on, so that lines are numbered from 1 in the books.
    qint64 lineOffset = 0;

    // A piece whose sums leave the range cannot balance.
    bool beyondRange = false;

    const auto closePiece = [&] {
        if (check.pieces.empty() || (debitTotal == creditTotal && !beyondRange))
            return;
        ++check.unbalancedCount;
        const CheckedPiece &p = check.pieces.back();
        for (std::size_t i = p.firstLine; i <= p.lastLine; ++i)
            check.lines[i].faults |= Unbalanced;
    };

    for (const ReceiptsFileLine &line : lines) {
        CheckedReceipt r = ReadLine(line, served, year, sizes, plan, check);
        const std::size_t index = check.lines.size();
        if (check.pieces.empty() || r.piece != check.lines.back().piece) {
            closePiece();
            check.pieces.push_back({index, index});
            debitTotal = 0;
            creditTotal = 0;
            beyondRange = false;
            piecePaymentText = line.Field(served.paymentDate);
            pieceLineNumbers.clear();
        }
        CheckedPiece &piece = check.pieces.back();
        piece.lastLine = index;
        try {
            app::AddCents(debitTotal, r.debitCents);
            app::AddCents(creditTotal, r.creditCents);
        } catch (const app::CentsOverflow &) {
            beyondRange = true;
        }

        if (served.paymentDate != 0 && line.Field(served.paymentDate) != piecePaymentText) {
            r.faults |= MixedDate;
            ++check.mixedDateCount;
        }
        if (served.line != 0) {
            const std::optional<qint64> n = FileNumber(r.lineText);
            if (n == 0 && lineOffset == 0)
                lineOffset = 1;
            r.lineNumber = n.value_or(0) + lineOffset;
            if (!IsBooksNumber(n) || !IsBooksNumber(r.lineNumber)) {
                r.faults |= BadLineNumber;
            } else if (!pieceLineNumbers.insert(r.lineNumber).second) {
                r.faults |= RepeatedLine;
                ++check.repeatedLineCount;
            }
        } else {
            r.lineNumber = qint64(index - piece.firstLine) + 1;
        }
        if (r.faults & (BadPieceNumber | BadLineNumber))
            ++check.badNumberCount;
        check.lines.push_back(std::move(r));
    }
    closePiece();
    return check;
}

}   // namespace exchange
