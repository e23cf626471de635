// The row of closing buttons at the foot of a window, pushed to its right edge.
#pragma once

#include <QHBoxLayout>
#include <initializer_list>

namespace platform {

inline QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

}   // namespace platform
