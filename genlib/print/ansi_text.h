// Whole texts to and from the 8-bit Windows code page, for the files the print dialog reads and
// writes; built on the code page of platform/system/codepage.h.
#pragma once

#include <QByteArray>
#include <QString>

namespace genlib {

// A character the code page lacks becomes "?".
QByteArray ToAnsi(const QString &text);
// A byte the code page leaves undefined becomes U+FFFD.
QString FromAnsi(const QByteArray &bytes);

} // namespace genlib
