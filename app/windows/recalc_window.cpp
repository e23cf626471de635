/*
 * Runs the full recalculation from a small window. "Calculer" first asks RecalculationSteps for a
 * step count and sizes the progress bar from it. It then runs RecalculateTotals with a callback
 * that moves the bar on by one step at a time. The outcome picks the message: done, a line the
 * recalculation names, or a write fault unless the refusal was already told. Both buttons close
 * through ui::Leave, "Calculer" with whether the work was done and "Annuler" with false. The bar
 * and the waiting label stay hidden until a run starts.
 */
#include "app/windows/recalc_window.h"

#include "app/recalc.h"
#include "app/ui/leave.h"
#include "platform/db/definitions.h"
#include "platform/forms/button_row.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <optional>

namespace app {

Csold::Csold(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Csold"));
    // The window's inside, in twips: its controls with every panel shown.
    SetDesignSize(3975, 2190);
    SetCaption(QStringLiteral("Recalcul"));
    Pgb = new platform::ProgressBar(this);
    auto *frame = new platform::Frame(QStringLiteral("Recalcul"), this);
    Label1 = new platform::Label(QStringLiteral("Recalcule tous les soldes en cas d'anomalie."),
                                 frame);
    Label2 = new platform::Label(QStringLiteral("Patientez quelques instants."), frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Label2);
    Command1 = new platform::CommandButton(QStringLiteral("Calculer"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    auto *buttons = platform::ButtonRow({Command1, Command2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pgb);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(Command1, &platform::CommandButton::Click, this, &Csold::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Csold::Command2_Click);
    SetCloseCommand(Command2);
}

void Csold::Form_Load()
{
    Pgb->setVisible(false);
    Label2->setVisible(false);
}

void Csold::Advance()
{
    // The bar stops one short of its maximum, so it never looks full before the run returns. With
    // Max 10, a step from 8 gives 9, and at 9 the test 10 > 10 fails.
    if (Pgb->Max() > Pgb->Value() + 1)
        Pgb->SetValue(Pgb->Value() + 1);
}

void Csold::Command1_Click()
{
    Recalculation outcome;
    // Stays empty when the count could not be read, so the recalculation is never started and
    // outcome keeps the fault taken from the error.
    std::optional<qint64> steps;
    try {
        steps = RecalculationSteps();
    } catch (const platform::db::DbError &e) {
        // The dossier could not be read (a page the disk refuses): nothing was changed.
        outcome.fault = platform::db::WriteFaultOf(e);
        outcome.refusalTold = platform::db::RefusalTold(e);
    }
    if (steps) {
        // An empty dossier still gets a bar that is not a "busy" one.
        Pgb->SetMin(0);
        // Held between 1 and the int maximum: a count of 0 gives Max 1, and a count too large for
        // int is capped.
        Pgb->SetMax(int(std::clamp<qint64>(*steps, 1, std::numeric_limits<int>::max())));
        Pgb->SetValue(0);
        Pgb->setVisible(true);
        Label2->setVisible(true);
        // Painted now, so the waiting label shows before the long run starts inside this handler.
        Label2->repaint();
        // The wait cursor lasts only for the run; it is gone before any message box appears.
        platform::WaitCursor wait;
        outcome = RecalculateTotals([this] { Advance(); });
    }
    if (outcome.done) {
        platform::MsgBox(QStringLiteral("Opération terminée"));
    } else if (!outcome.why.isEmpty()) {
        // A line that gives no total, named by the recalculation itself.
        platform::MsgBox(QString::fromUtf8("Le recalcul n'a pu s'effectuer: %1.\nLes soldes et "
                                           "les compteurs sont restés inchangés : corrigez cette "
                                           "écriture, puis recommencez.")
                             .arg(outcome.why));
    } else if (!outcome.refusalTold) {
        // Reached when nothing was named and no refusal was already told. The cause taken from
        // outcome.fault is added to the fixed text.
        platform::MsgBox(platform::WithWriteCause(
            QStringLiteral("Le recalcul n'a pu s'effectuer: les soldes et les compteurs sont "
                           "restés inchangés"),
            outcome.fault));
    }
    // The window closes whatever the outcome; the flag tells the caller whether the totals were
    // rebuilt.
    ui::Leave(*this, outcome.done);
}

void Csold::Command2_Click()
{
    ui::Leave(*this, false);
}

}   // namespace app
