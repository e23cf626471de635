// The user's regional settings as the desktop gives them (the system's locale). The toolkit
// speaks French whatever they are (platform/forms/interface_look.h), so what must follow the
// user's region (the decimal separator of the numbers the export hands to the spreadsheet) reads
// it here, never from the toolkit's locale.
#pragma once

#include <QLocale>

namespace platform {

QLocale UserLocale();
// Tests stand for a user of another region; SetUserLocale(QLocale::system()) puts it back.
void SetUserLocale(const QLocale &locale);

}   // namespace platform
