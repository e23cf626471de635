// Small helpers for the controls of the windows: bold captions, and controls that keep their
// place in the layout while hidden so that the window keeps its size.
#pragma once

class QWidget;

namespace app::ui {

// Bold font for a control, at `points` when given.
void SetBold(QWidget *w, double points = 0);

// Keeps the control's place in its layout while it is hidden, so that the window keeps its
// designed size when a panel or a button comes and goes.
void KeepPlace(QWidget *w);

}   // namespace app::ui
