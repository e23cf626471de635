// A write the user asked for and the database refused: the user is told so, with the disk's
// cause when it explains the refusal, and the window goes on showing what the file holds.
#pragma once

#include <QString>
#include <functional>

namespace app::ui {

// Runs `write`. When it fails, the user is told `refusal` ("Enregistrement impossible",
// "Suppression impossible") followed by the cause, " : disque plein" or " : erreur
// d'écriture", when the disk explains it, then " !"; the answer is then false (a refusal the
// database has told already, of a file found damaged, is not told twice). The end of the
// program, asked for while a lock was waited for, goes on through.
bool WriteOrTell(const QString &refusal, const std::function<void()> &write);

}   // namespace app::ui
