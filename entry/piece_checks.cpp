// The checks of a piece before it is written.
#include "entry/piece_checks.h"

#include "app/library.h"
#include "app/state.h"
#include "platform/system/hooks.h"
#include "refdata/account_rules.h"
#include "refdata/voucher_models.h"

#include <algorithm>
#include <cmath>

namespace entry {
namespace {

using platform::MsgAnswer;
using platform::MsgButtons;

bool Refuse(const char *message)
{
    platform::MsgBox(QString::fromUtf8(message));
    return false;
}

// A Yes/No warning: true when the user goes on.
bool GoOn(const char *question)
{
    return platform::MsgBox(QString::fromUtf8(question), MsgButtons::YesNo) == MsgAnswer::Yes;
}

// An account of the chart that takes entries.
bool KnownAccount(const QString &box)
{
    if (refdata::NamesNoAccount(box))
        return false;
    try {
        return refdata::SeekEntryAccount(app::Rs(app::St().RsPlancpt), box.trimmed());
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
bool DatesAccepted(const PieceBoxes &boxes)
{
    const app::AppState &s = app::St();
    const QDate entryDate = EntryDate(boxes.day, s.EntryMonth, s.EntryYear);
    const QDate pieceDate = app::TextDate(boxes.pieceDate);
    // A date typed that is no day of the calendar (30/02) reads as the empty date, which is what
    // would be stored: the user is told so, rather than asked about its distance.
    const bool typed = std::any_of(boxes.pieceDate.begin(), boxes.pieceDate.end(),
                                   [](QChar c) { return c.isDigit(); });
    if (typed && pieceDate == app::TextDate(QString()))
        return GoOn("Date pièce invalide : elle sera enregistrée vide ! Continue ?");
    if (pieceDate > entryDate)
        return GoOn("Date pièce > Date écriture ! Continue ?");
    if (pieceDate < entryDate.addDays(-365))
        return GoOn("Date pièce <= Date écriture - 365 jours ! Continue ?");
    return true;
}

// Payment method against the presence of a treasury line.
bool PaymentAccepted(const PieceBoxes &boxes, const Classes &c)
{
    const bool withoutPayment = boxes.payment.left(1) == QLatin1String("9");
    if (c.treasury < 0 && !withoutPayment)
        return GoOn("Pas de compte banque ni exploitant : le mode de règlement devrait être 9 - "
                    "OD ! Continuer ?");
    if (c.treasury >= 0 && withoutPayment)
        return GoOn("Compte de trésorerie en jeu : le mode de règlement devrait être <> 9 - OD ! "
                    "Continuer ?");
    return true;
}

} // namespace

bool CheckPiece(PieceBoxes &boxes)
{
    const app::AppState &s = app::St();
    if (boxes.day.trimmed().isEmpty())
        return Refuse("jour non saisi !");
    if (boxes.label.trimmed().isEmpty())
        return Refuse("Libellé écriture non saisi !");
    if (boxes.payment.isEmpty())
        return Refuse("Mode de règlement non identifié !");
    if (!DayIsValid(LeadingInteger(boxes.day), s.EntryMonth, s.EntryYear))
        return Refuse("jour incorrect !");
    if (!DatesAccepted(boxes))
        return false;

    Classes c;
    bool anyAmount = false;
    qint64 treasuryCents = 0;
    qint64 vatCents = 0;
    std::array<bool, PlaceCount> known{};
    for (int i = 0; i < PlaceCount; ++i) {
        PlaceBoxes &place = boxes.places[i];
        known[i] = KnownAccount(place.account);
        if (!known[i])
            continue;
        Classify(i, place.account, c);
        for (const QString *amount : {&place.debit, &place.credit}) {
            const qint64 cents = BoxCents(*amount);
            if (cents == 0)
                continue;
            anyAmount = true;
            if (c.treasury == i)
                treasuryCents = cents;
            if (c.vat == i)
                vatCents = cents;
        }
        if (!anyAmount)
            place.account.clear();
    }
    if (!anyAmount)
        return Refuse("N° Compte erroné !");
    // Nothing is written beside the lines the screen balanced: an amount on no entry account,
    // or on both sides of one place, is refused rather than dropped.
    for (int i = 0; i < PlaceCount; ++i) {
        const qint64 debit = BoxCents(boxes.places[i].debit);
        const qint64 credit = BoxCents(boxes.places[i].credit);
        if ((debit != 0 || credit != 0) && (!known[i] || (debit != 0 && credit != 0)))
            return Refuse("N° Compte erroné !");
    }
    for (const PlaceBoxes &place : boxes.places) {
        if (BoxCents(place.debit) < 0 || BoxCents(place.credit) < 0)
            return Refuse("Valeurs négatives interdites !");
    }
    if (c.operating && c.vat >= 0 && c.treasury >= 0) {
        const qint64 limitUnits = qint64(std::floor(double(treasuryCents) / 100.0 / 3.0)) + 1;
        if (vatCents > limitUnits * 100)
            return GoOn("la TVA ne semble pas juste ! continue ?");
        return true;
    }
    return PaymentAccepted(boxes, c);
}

bool CheckPieceHeader(const PieceBoxes &boxes)
{
    if (boxes.label.trimmed().isEmpty())
        return Refuse("Libellé écriture non saisi !");
    if (boxes.payment.isEmpty())
        return Refuse("Mode de règlement non identifié !");
    if (!DatesAccepted(boxes))
        return false;
    Classes c;
    for (int i = 0; i < PlaceCount; ++i) {
        if (KnownAccount(boxes.places[i].account))
            Classify(i, boxes.places[i].account, c);
    }
    return PaymentAccepted(boxes, c);
}

} // namespace entry
