// Drafts: entry lines not yet validated (bval false), which the year's closing and the FEC file
// look for.
#pragma once

namespace app {

// True when fiscal year `numex` holds a draft line. Leaves RsEcr on index ecr01.
bool YearHasDrafts(int numex);

}   // namespace app
