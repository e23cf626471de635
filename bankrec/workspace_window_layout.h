// What the files of the workspace window (Frapb2) share of its looks: where the grid and the
// panels stand, in twips, and the styles of its boxes.
#pragma once

#include "platform/system/colors.h"

#include <QString>

namespace bankrec::workspace_layout {

constexpr int GridLeft = 0, GridTop = 480, GridWidth = 7335, GridHeight = 6375;
constexpr int PanelLeft = 7380;   // the statement and line panels, right of the grid

// A box that only shows a value.
inline const QString Grey = QStringLiteral("background-color: rgb(224, 224, 224);");

// A style sheet giving widgets of kind `what` (QLabel, QGroupBox...) the text colour `colour`
// (&H00BBGGRR&).
inline QString ColourStyle(const char *what, quint32 colour)
{
    return QStringLiteral("%1 { color: %2; }")
        .arg(QLatin1String(what), platform::VbColor(colour).name());
}

}   // namespace bankrec::workspace_layout
