// The checks of a piece before it is written.
#include "entry/piece_checks.h"

#include "app/library.h"
#include "platform/db/recordset.h"
#include "refdata/account_rules.h"
#include "refdata/voucher_models.h"

#include <algorithm>
#include <cmath>

namespace entry {
namespace {

PieceVerdict Refused(PieceVerdict verdict, const char *message)
{
    verdict.refusal = QString::fromUtf8(message);
    return verdict;
}

void Warn(PieceVerdict &verdict, const char *question)
{
    verdict.warnings << QString::fromUtf8(question);
}

// An account of the chart that takes entries.
bool KnownAccount(const PieceContext &context, const QString &box)
{
    if (refdata::NamesNoAccount(box))
        return false;
    try {
        return context.isEntryAccount(box.trimmed());
    } catch (const platform::db::DbError &) {
        return false;
    }
}

// What the classification of the known accounts found.
struct Classes {
    bool operating = false;
    int treasury = -1;   // place of the piece's treasury line (the last one), -1 none
    int vat = -1;        // likewise for VAT
};

void Classify(int place, const QString &account, Classes &c)
{
    switch (ClassOf(account.trimmed())) {
    case AccountClass::Operating:
        c.operating = true;
        break;
    case AccountClass::Treasury:
        c.treasury = place;
        break;
    case AccountClass::Vat:
        c.vat = place;
        break;
    case AccountClass::Other:
        break;
    }
}

// Piece date against the entry date.
void CheckDates(const PieceBoxes &boxes, const PieceContext &context, PieceVerdict &verdict)
{
    const QDate entryDate = EntryDate(boxes.day, context.month, context.year);
    const QDate pieceDate = app::TextDate(boxes.pieceDate);
    // A date typed that is no day of the calendar (30/02) reads as the empty date, which is what
    // would be stored: the user is told so, rather than asked about its distance.
    const bool typed = std::any_of(boxes.pieceDate.begin(), boxes.pieceDate.end(),
                                   [](QChar c) { return c.isDigit(); });
    if (typed && pieceDate == app::TextDate(QString()))
        Warn(verdict, "Date pièce invalide : elle sera enregistrée vide ! Continue ?");
    else if (pieceDate > entryDate)
        Warn(verdict, "Date pièce > Date écriture ! Continue ?");
    else if (pieceDate < entryDate.addDays(-365))
        Warn(verdict, "Date pièce <= Date écriture - 365 jours ! Continue ?");
}

// Payment method against the presence of a treasury line.
void CheckPayment(const PieceBoxes &boxes, const Classes &c, PieceVerdict &verdict)
{
    const bool withoutPayment = boxes.payment.left(1) == QLatin1String("9");
    if (c.treasury < 0 && !withoutPayment)
        Warn(verdict, "Pas de compte banque ni exploitant : le mode de règlement devrait être 9 - "
                      "OD ! Continuer ?");
    else if (c.treasury >= 0 && withoutPayment)
        Warn(verdict, "Compte de trésorerie en jeu : le mode de règlement devrait être <> 9 - OD "
                      "! Continuer ?");
}

// What the places' accounts and amounts hold, for the questions that follow them.
struct PlacesFound {
    Classes classes;
    qint64 treasuryCents = 0;
    qint64 vatCents = 0;
};

// The accounts and amounts of the places: the account boxes of the known accounts that come
// before the first place holding an amount are emptied; a place that holds an amount on an
// account outside the chart's entry accounts (or on no account), or an amount on both sides,
// or no amount at all, refuses the piece with "N° Compte erroné !", a negative amount with
// "Valeurs négatives interdites !" (set in `verdict`).
PlacesFound CheckPlaces(PieceBoxes &boxes, const PieceContext &context, PieceVerdict &verdict)
{
    PlacesFound found;
    Classes &c = found.classes;
    bool anyAmount = false;
    std::array<bool, PlaceCount> known{};
    for (int i = 0; i < PlaceCount; ++i) {
        PlaceBoxes &place = boxes.places[i];
        known[i] = KnownAccount(context, place.account);
        if (!known[i])
            continue;
        Classify(i, place.account, c);
        for (const QString *amount : {&place.debit, &place.credit}) {
            const qint64 cents = BoxCents(*amount);
            if (cents == 0)
                continue;
            anyAmount = true;
            if (c.treasury == i)
                found.treasuryCents = cents;
            if (c.vat == i)
                found.vatCents = cents;
        }
        if (!anyAmount)
            place.account.clear();
    }
    if (!anyAmount) {
        verdict = Refused(verdict, "N° Compte erroné !");
        return found;
    }
    // Nothing is written beside the lines the screen balanced: an amount on no entry account,
    // or on both sides of one place, is refused rather than dropped.
    for (int i = 0; i < PlaceCount; ++i) {
        const qint64 debit = BoxCents(boxes.places[i].debit);
        const qint64 credit = BoxCents(boxes.places[i].credit);
        if ((debit != 0 || credit != 0) && (!known[i] || (debit != 0 && credit != 0))) {
            verdict = Refused(verdict, "N° Compte erroné !");
            return found;
        }
    }
    for (const PlaceBoxes &place : boxes.places) {
        if (BoxCents(place.debit) < 0 || BoxCents(place.credit) < 0) {
            verdict = Refused(verdict, "Valeurs négatives interdites !");
            return found;
        }
    }
    return found;
}

}   // namespace

PieceContext ChartContext(int month, int year, platform::db::Recordset &plancpt)
{
    return {month, year, [&plancpt](const QString &account) {
                return refdata::SeekEntryAccount(plancpt, account);
            }};
}

PieceVerdict CheckPiece(PieceBoxes &boxes, const PieceContext &context)
{
    PieceVerdict verdict;
    if (boxes.day.trimmed().isEmpty())
        return Refused(verdict, "jour non saisi !");
    if (boxes.label.trimmed().isEmpty())
        return Refused(verdict, "Libellé écriture non saisi !");
    if (boxes.payment.isEmpty())
        return Refused(verdict, "Mode de règlement non identifié !");
    if (!DayIsValid(LeadingInteger(boxes.day), context.month, context.year))
        return Refused(verdict, "jour incorrect !");
    CheckDates(boxes, context, verdict);
    verdict.warningsBeforeAccounts = int(verdict.warnings.size());

    const PlacesFound found = CheckPlaces(boxes, context, verdict);
    if (!verdict.refusal.isEmpty())
        return verdict;
    const Classes &c = found.classes;
    // With operating, VAT and treasury lines, the VAT is the one question: the payment method
    // is not looked at.
    if (c.operating && c.vat >= 0 && c.treasury >= 0) {
        const qint64 limitUnits = qint64(std::floor(double(found.treasuryCents) / 100.0 / 3.0)) + 1;
        if (found.vatCents > limitUnits * 100)
            Warn(verdict, "la TVA ne semble pas juste ! continue ?");
        return verdict;
    }
    CheckPayment(boxes, c, verdict);
    return verdict;
}

PieceVerdict CheckAddedLines(PieceBoxes &boxes, const PieceContext &context)
{
    PieceVerdict verdict;
    verdict.warningsBeforeAccounts = 0;
    CheckPlaces(boxes, context, verdict);
    return verdict;
}

PieceVerdict CheckPieceHeader(const PieceBoxes &boxes, const PieceContext &context)
{
    PieceVerdict verdict;
    if (boxes.label.trimmed().isEmpty())
        return Refused(verdict, "Libellé écriture non saisi !");
    if (boxes.payment.isEmpty())
        return Refused(verdict, "Mode de règlement non identifié !");
    CheckDates(boxes, context, verdict);
    Classes c;
    for (int i = 0; i < PlaceCount; ++i) {
        if (KnownAccount(context, boxes.places[i].account))
            Classify(i, boxes.places[i].account, c);
    }
    CheckPayment(boxes, c, verdict);
    return verdict;
}

}   // namespace entry
