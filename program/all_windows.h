// The windows of every folder built into the program, put in the registry the menus open.
#pragma once

namespace program {

void RegisterEveryWindow();

}   // namespace program
