// The login password kept in the control database's agent table (cursor RsAgent), in its stored
// form (app/password.h): the check of what the user types at the login and the definition of a
// new password.
#pragma once

#include <QString>

namespace app {

// A password is defined: agent has a row.
bool AgentPasswordDefined();

// True when `entry` is the password of a row of agent, which is left current.
bool AgentPasswordMatches(const QString &entry);

// Replaces the password `entry` that the current row of agent keeps in clear, as an older
// database did, by its hash, as an act of its own; nothing to do for a row that keeps a hash.
// Throws when the file did not keep the hash (the row keeps its clear value, replaced at a later
// login).
void HashClearPassword(const QString &entry);

// The refusal of a password typed in the definition, empty when it may be kept: "un mot de passe
// est nécessaire !" for a blank one.
QString CheckNewPassword(const QString &typed);

// Stores the hash of `typed` (trimmed) in the first row of agent, added when the table is empty.
void SaveNewPassword(const QString &typed);

}   // namespace app
