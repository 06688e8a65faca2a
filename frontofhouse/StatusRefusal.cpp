/*
 * Turns the status rule's verdict into yes or no and shows only a refusal. A verdict that is
 * neither allowed nor refused gives false without a message.
 */
#include "frontofhouse/StatusRefusal.h"

#include "platform/MessageBox.h"

bool StatusAllows(TableOperation operation, const QString &status)
{
    const StatusDecision decision = DecideTableOperation(operation, status);
    if (decision.verdict == StatusVerdict::Refused)
        ShowMessage(decision.refusal, MessageStyle::Information);
    return decision.verdict == StatusVerdict::Allowed;
}
