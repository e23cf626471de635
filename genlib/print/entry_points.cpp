// The print entry points of gen: they store what is to be printed in the module state and show
// the print dialog, in text mode (imptext) or grid mode (msfgimpr, msfgimpr9, msfgimpr9m).
#include "genlib/gen.h"
#include "genlib/gen_state.h"
#include "genlib/print/mludgen.h"
#include "genlib/variant.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/number_text.h"

namespace genlib {
namespace {

// Assigns a variant to a text of the state; a Null cannot be taken and leaves the text as it was.
void take(QString &target, const QVariant &v)
{
    if (IsNull(v))
        return;
    if (IsEmpty(v)) {
        target.clear();
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Double:
        target = platform::NumberText(v.toDouble()).trimmed();
        break;
    default:
        target = v.toString();
    }
}

void takeOptional(QString &target, const QVariant *v)
{
    if (v)
        take(target, *v);
    else
        target.clear();
}

void printGrid(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2)
{
    PrintState &s = moduleState().print;
    take(s.PrintTitle1, xt1);
    take(s.PrintTitle2, xt2);
    take(s.PrintOrientation, xo);
    s.PrintGrid = &xmg;
    xmg.SetRedraw(false);
    affgrille();
    xmg.SetRedraw(true);
    // The grid belongs to the caller's window, which may go away after this call.
    s.PrintGrid = nullptr;
}

}   // namespace

void gen::imptext(QVariant &fic, bool &bt, QVariant *xnometab)
{
    PrintState &s = moduleState().print;
    takeOptional(s.EstablishmentName, xnometab);
    take(s.TextFileName, fic);
    s.IsTextFile = bt;
    afftexte();
}

void gen::msfgimpr(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                   QVariant *xnometab)
{
    takeOptional(moduleState().print.EstablishmentName, xnometab);
    printGrid(xmg, xo, xt1, xt2);
}

void gen::msfgimpr9(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                    QVariant *xnometab)
{
    msfgimpr(xmg, xo, xt1, xt2, xnometab);
}

void gen::msfgimpr9m(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                     QVariant *xnometab, QVariant *xinitiales)
{
    PrintState &s = moduleState().print;
    takeOptional(s.EstablishmentName, xnometab);
    takeOptional(s.PrintInitials, xinitiales);
    printGrid(xmg, xo, xt1, xt2);
}

}   // namespace genlib
