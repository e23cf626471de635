// The login password in the agent table.
#include "app/agent_password.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/password.h"
#include "app/row_write.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace app {

// Any row counts, even one whose mpp is empty.
bool AgentPasswordDefined()
{
    return Rs(St().RsAgent).RecordCount() > 0;
}

bool AgentPasswordMatches(const QString &entry)
{
    // Returning from inside the loop leaves agent on the matching row, which HashClearPassword
    // then reads.
    for (platform::db::Recordset &agent : Rs(St().RsAgent).Rows()) {
        if (PasswordMatches(agent.Field(fields::mpp).toString(), entry))
            return true;
    }
    return false;
}

void HashClearPassword(const QString &entry)
{
    auto &agent = Rs(St().RsAgent);
    // Reads the current row, so this must follow a successful AgentPasswordMatches; a row already
    // hashed needs no write.
    if (!IsClearPassword(agent.Field(fields::mpp).toString()))
        return;
    WriteRow(*St().DbControl, agent, [&] {
        // Lock-waiting edit, so the edit waits for another user's lock instead of failing.
        WaitEdit(agent);
        agent.SetField(fields::mpp, HashPassword(entry));
        agent.Update();
    });
}

QString CheckNewPassword(const QString &typed)
{
    // A password of spaces only counts as blank, so "   " is refused.
    if (typed.trimmed().isEmpty())
        return QStringLiteral("un mot de passe est nécessaire !");
    return QString();
}

void SaveNewPassword(const QString &typed)
{
    auto &agent = Rs(St().RsAgent);
    WriteRow(*St().DbControl, agent, [&] {
        // Only the first row is rewritten; further rows stay as they are.
        if (agent.RecordCount() > 0) {
            agent.MoveFirst();
            WaitEdit(agent);
        } else {
            WaitAddNew(agent);
        }
        // Trimmed before hashing: " abc " is stored as the hash of "abc".
        agent.SetField(fields::mpp, HashPassword(typed.trimmed()));
        agent.Update();
    });
}

}   // namespace app
