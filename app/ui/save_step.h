// A save the user asked for: the write runs, and a refusal is told as every refused save is,
// "Enregistrement impossible" with the disk's cause when it is one, never thrown on.
#pragma once

#include <functional>

namespace app::ui {

// Runs `write`; true when it went through. When it throws (the end of the program aside, which
// goes on), the user is told and the result is false.
bool SaveOrTell(const std::function<void()> &write);

}   // namespace app::ui
