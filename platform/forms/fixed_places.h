// Fixed places: a window's controls stand where its layouts first put them, as the original's
// forms placed each control at a fixed place. The window's code builds its controls with layouts
// as usual; FixPlaces then runs those layouts once, at the window's fixed size, with every control
// keeping its room while hidden, and switches them off. From then on nothing moves or resizes
// when a panel is shown or hidden, a text changes or a scroll bar appears; a control moves only
// when the window's code moves it.
//
// Only the window's own layouts are fixed: those of the window, of its frames (group boxes) and of
// plain container widgets. A composite control of the toolkit (a calendar, a combo box) keeps its
// inner layout inside the fixed box it was given.
#pragma once

class QSize;
class QWidget;

namespace platform {

// Gives `window` the fixed inside size `client` (pixels), lays its controls out once at that size,
// hidden ones keeping their room, and fixes every place.
void FixPlaces(QWidget &window, const QSize &client);

} // namespace platform
