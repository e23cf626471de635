// The room a window manager's title bar needs. It is as wide as its window: a window narrower
// than its title and the manager's buttons shows the title cut ("Initialisation rappro…e").
#pragma once

#include <QString>

namespace platform {

// The least inside width, in pixels, that leaves room for `title` and the manager's buttons.
int TitleRoom(const QString &title);

}   // namespace platform
