// Another program at work in a folder just as this one opens a file there: the system's open
// calls, answered first by this layer (linked into the test program that uses it), run an action
// armed for one name before they pass the call on, as another process that put a link at that
// name between the program's last look and its opening would.
#pragma once

#include <QString>
#include <functional>

namespace testsupport {

// At the next opening of the native path `nativePath`, however the program writes it (with ".."
// or not), runs `action` first, once; an empty path disarms.
void BeforeOpening(const QString &nativePath, std::function<void()> action);
// Whether the armed action has run since the arming.
bool OpeningMet();

}   // namespace testsupport
