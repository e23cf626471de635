// The step-by-step loading of a window: each step of Form_Load (read the options, build the
// grid, fill the list) runs on its own, so that one step that fails does not stop the others.
// A failing step is reported (platform::ReportUnexpectedError: the user is told, a test fails),
// never swallowed into an empty grid that looks like an empty dossier.
//
//   void MyList::Form_Load()
//   {
//       app::ui::GridBusy busy(GridReady);
//       app::ui::LoadStep([this] { InitGrid(*Mg); });
//       app::ui::LoadStep([this] { FillList(); });
//   }
#pragma once

#include "platform/system/hooks.h"

#include <QString>
#include <exception>

namespace app::ui {

// Runs one step of a window's loading; an error is reported and the loading goes on. The end of
// the program (ProgramEnded in tests) is never caught.
template <typename Step>
void LoadStep(Step step)
{
    try {
        step();
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        platform::ReportUnexpectedError(QString::fromUtf8(e.what()));
    }
}

}   // namespace app::ui
