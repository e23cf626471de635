// Small helpers of the reference data's windows: the step-by-step loading that skips a failing
// step, and bold captions.
#pragma once

#include "platform/system/hooks.h"

#include <stdexcept>

class QWidget;

namespace refdata {

// Runs one step of a window's loading: a failing step is skipped and the loading goes on.
template <typename Step>
void LoadStep(Step step)
{
    try {
        step();
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
    }
}

// Bold font for a control, at `points` when given.
void SetBold(QWidget *w, double points = 0);

} // namespace refdata
