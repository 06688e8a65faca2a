/*
 * Decides whether a table operation may go ahead for a given status, and gives the refusal text to
 * show when it may not. It also says which status a status change leaves behind. Disable, reserve
 * and release are judged by StatusChangeDecision. The other four operations refuse vacant,
 * disabled and reserved tables, each with its own text, and allow tables that are in use or timed
 * out.
 */
#include "sales/TableStatusRule.h"

#include "sales/TableStatus.h"

namespace {

bool IsStatusChange(TableOperation operation)
{
    return operation == TableOperation::Disable || operation == TableOperation::Reserve
        || operation == TableOperation::Release;
}

// What the refusals of the clear, the move, the penalty and the reprint name as refused.
QString RefusedAction(TableOperation operation)
{
    // The status-change operations give an empty name, because their refusal uses one fixed
    // message instead.
    switch (operation) {
    case TableOperation::Clear:
        return QStringLiteral("清台");
    case TableOperation::Move:
        return QStringLiteral("换台");
    case TableOperation::Penalty:
        return QStringLiteral("罚金输入");
    case TableOperation::Reprint:
        return QStringLiteral("打印");
    case TableOperation::Disable:
    case TableOperation::Reserve:
    case TableOperation::Release:
        break;
    }
    return {};
}

StatusDecision StatusChangeDecision(TableOperation operation, const QString &status)
{
    // A status change on an unknown status is ignored: it is neither allowed nor refused.
    if (!IsKnownTableStatus(status))
        return {StatusVerdict::Ignored, {}};
    // A release is allowed only from disabled or reserved; a disable or a reserve is allowed only
    // from vacant.
    const bool allowed = operation == TableOperation::Release
        ? status == TableDisabled || status == TableReserved
        : status == TableVacant;
    if (allowed)
        return {StatusVerdict::Allowed, {}};
    return {StatusVerdict::Refused, QStringLiteral("当前状态无法更改，只有预留和停用才可以操作")};
}

} // namespace

StatusDecision DecideTableOperation(TableOperation operation, const QString &status)
{
    if (IsStatusChange(operation))
        return StatusChangeDecision(operation, status);

    // Each refusal below appends this action name to the text for the status, so a move and a
    // clear on the same vacant table show different texts.
    const QString action = RefusedAction(operation);
    if (status == TableVacant)
        return {StatusVerdict::Refused, QStringLiteral("当前就是空台，无法") + action};
    if (status == TableDisabled)
        return {StatusVerdict::Refused, QStringLiteral("当前停用中，无法") + action};
    if (status == TableReserved)
        return {StatusVerdict::Refused, QStringLiteral("当前预留中，无法") + action};
    if (status == TableInUse || status == TableTimedOut)
        return {StatusVerdict::Allowed, {}};
    // A clear ends whatever the table holds; the others leave an unknown status alone.
    if (operation == TableOperation::Clear)
        return {StatusVerdict::Allowed, {}};
    return {StatusVerdict::Ignored, {}};
}

QString StatusAfter(TableOperation operation)
{
    // Only the three status changes name a new status; every other operation gives an empty text.
    switch (operation) {
    case TableOperation::Disable:
        return TableDisabled;
    case TableOperation::Reserve:
        return TableReserved;
    case TableOperation::Release:
        return TableVacant;
    case TableOperation::Clear:
    case TableOperation::Move:
    case TableOperation::Penalty:
    case TableOperation::Reprint:
        break;
    }
    return {};
}
