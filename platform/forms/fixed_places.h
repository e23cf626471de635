// Fixed places: a window's controls stand where its layouts first put them, as the original's
// forms placed each control at a fixed place. The window's code builds its controls with layouts
// as usual; FixPlaces then runs those layouts once, at the window's fixed size, with every control
// keeping its room while hidden, and switches them off. From then on nothing moves or resizes
// when a panel is shown or hidden, a text changes or a scroll bar appears; a control moves only
// when the window's code moves it.
//
// The places never depend on the dossier the window opens on: the layouts are run on the captions
// the window's code gave its labels, buttons and frames when it built them (BuiltCaptions, taken
// before the window reads the dossier), not on the texts its load has since put there, and every
// drop-down list holds room for the same number of characters whatever its entries.
//
// Only the window's own layouts are fixed: those of the window, of its frames (group boxes) and of
// plain container widgets. A composite control of the toolkit (a calendar, a combo box) keeps its
// inner layout inside the fixed box it was given.
#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class QSize;
class QWidget;

namespace platform {

// The captions of a window's labels, buttons and frames as they stand.
class BuiltCaptions {
public:
    explicit BuiltCaptions(QWidget &window);
    // Puts these captions back for the time of a layout run; the destructor of the returned
    // object puts the later texts back.
    class Held;

private:
    QList<QPair<QPointer<QWidget>, QString>> captions_;
};

// Gives `window` the fixed inside size `client` (pixels), lays its controls out once at that size,
// hidden ones keeping their room and every caption as `built` holds it, and fixes every place.
void FixPlaces(QWidget &window, const QSize &client, const BuiltCaptions &built);

}   // namespace platform
