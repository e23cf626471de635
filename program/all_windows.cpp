// The windows of every folder of the program.
#include "program/all_windows.h"

#include "app/window_registry.h"
#include "bankrec/register_windows.h"
#include "entry/register_windows.h"
#include "exchange/register_windows.h"
#include "ledgers/register_windows.h"
#include "refdata/register_windows.h"
#include "taxreturn/register_windows.h"

namespace program {

// Calls each folder's registration once, the core windows first. main runs it before app::Main, so
// the registry is filled before any menu can open a window.
void RegisterEveryWindow()
{
    app::RegisterCoreWindows();
    refdata::RegisterWindows();
    taxreturn::RegisterWindows();
    entry::RegisterWindows();
    bankrec::RegisterWindows();
    exchange::RegisterWindows();
    ledgers::RegisterWindows();
}

}   // namespace program
