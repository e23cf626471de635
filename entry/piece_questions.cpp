// The verdict of the piece checks put to the user.
#include "entry/piece_questions.h"

#include "platform/system/hooks.h"

namespace entry {

PieceAnswer PutToUser(const PieceVerdict &verdict)
{
    int accepted = 0;
    // Asking stops at the first No, and `accepted` counts the Yes answers before it: three
    // warnings answered Yes, then No, give 1.
    for (const QString &warning : verdict.warnings) {
        if (platform::MsgBox(warning, platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
            break;
        ++accepted;
    }
    PieceAnswer answer;
    // The emptied boxes count only when the checks reached the accounts (not -1) and every warning
    // asked before them was accepted.
    answer.accountsReached = verdict.warningsBeforeAccounts >= 0
                             && accepted >= verdict.warningsBeforeAccounts;
    if (accepted < verdict.warnings.size())
        return answer;
    // Only reached once every warning is accepted, so a No returns earlier with no message.
    if (!verdict.refusal.isEmpty()) {
        platform::MsgBox(verdict.refusal);
        return answer;
    }
    answer.accepted = true;
    return answer;
}

}   // namespace entry
