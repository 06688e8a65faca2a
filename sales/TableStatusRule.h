#pragma once

#include <QString>

// Which operation on a table its status allows, and the text that tells the cashier why not.
// A vacant, disabled or reserved table refuses the clear, the move, the penalty and the
// reprint with its own text; a table in use or timed out allows them. A status that is none of
// the five known ones is ignored without a word, except by the clear, which ends any visit.
// The status changes turn a vacant table into a disabled or reserved one and back; any other
// known status is refused with one text.

enum class TableOperation {
    Clear, // 清台
    Move, // 换台
    Penalty, // 罚金
    Reprint, // 补打票据
    Disable, // 停用: vacant -> disabled
    Reserve, // 预留: vacant -> reserved
    Release, // 取消预留 / 启用: disabled or reserved -> vacant
};

enum class StatusVerdict {
    Allowed,
    Refused, // the refusal text is shown
    Ignored, // nothing happens and nothing is shown
};

struct StatusDecision
{
    StatusVerdict verdict = StatusVerdict::Ignored;
    QString refusal; // the message shown for Refused; empty otherwise

    bool operator==(const StatusDecision &) const = default;
};

// What the table's status (桌台.状态 as shown or stored) allows for the operation.
StatusDecision DecideTableOperation(TableOperation operation, const QString &status);

// The status a status change writes; empty for the operations that write none.
QString StatusAfter(TableOperation operation);
