// The windows of every folder built into the program (HAVE_<folder library> for each).
#include "program/all_windows.h"

#include "app/window_registry.h"
#if HAVE_TAVREFDATA
#include "refdata/register_windows.h"
#endif
#if HAVE_TAVTAXRETURN
#include "taxreturn/register_windows.h"
#endif
#if HAVE_TAVENTRY
#include "entry/register_windows.h"
#endif
#if HAVE_TAVBANKREC
#include "bankrec/register_windows.h"
#endif
#if HAVE_TAVEXCHANGE
#include "exchange/register_windows.h"
#endif
#if HAVE_TAVLEDGERS
#include "ledgers/register_windows.h"
#endif

namespace program {

void RegisterEveryWindow()
{
    app::RegisterCoreWindows();
#if HAVE_TAVREFDATA
    refdata::RegisterWindows();
#endif
#if HAVE_TAVTAXRETURN
    taxreturn::RegisterWindows();
#endif
#if HAVE_TAVENTRY
    entry::RegisterWindows();
#endif
#if HAVE_TAVBANKREC
    bankrec::RegisterWindows();
#endif
#if HAVE_TAVEXCHANGE
    exchange::RegisterWindows();
#endif
#if HAVE_TAVLEDGERS
    ledgers::RegisterWindows();
#endif
}

} // namespace program
