// The login password kept in the control database's agent table (cursor RsAgent), in its stored
// form (app/password.h): the check of what the user types at the login and the definition of a
// new password.
#pragma once

#include <QString>

namespace app {

// A password is defined: agent has a row.
bool AgentPasswordDefined();

// True when `entry` is the password of a row of agent. A password an older database kept in
// clear is replaced by its hash when it matches.
bool AgentPasswordMatches(const QString &entry);

// The refusal of a password typed in the definition, empty when it may be kept: "un mot de passe
// est nécessaire !" for a blank one.
QString CheckNewPassword(const QString &typed);

// Stores the hash of `typed` (trimmed) in the first row of agent, added when the table is empty.
void SaveNewPassword(const QString &typed);

}   // namespace app
