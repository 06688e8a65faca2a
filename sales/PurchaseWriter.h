#pragma once

#include "sales/DetailLine.h"

#include <QString>
#include <QVector>

class DatabaseConnection;

// Goods added to the bill of a table in use, as the purchase window captured the visit when
// it opened (all texts).
struct Purchase
{
    QString tableId; // 桌台.编号 of the table the window was opened for
    QString billId; // 账单.编号 of the visit's bill
    QString serial; // 流水编号 of the visit
    QString goodsTotal; // this purchase's total (酒水)
    QString memberId; // 会员.id to credit, empty for none
    QVector<DetailLine> lines;
};

enum class PurchaseWriteResult {
    Written,
    VisitEnded, // the table no longer holds this visit (cleared, moved) or its bill has gone
    Failed, // a statement or the commit failed; nothing was written
};

struct PurchaseWriteOutcome
{
    PurchaseWriteResult result = PurchaseWriteResult::Failed;
    QString newBillTotal; // the bill's 价格 after the purchase, when written
};

// Writes the purchase whole or not at all, in one transaction, while the table still holds
// the visit (same serial, in use or timed out): the bill's price raised from its stored value,
// the member's points and spending raised (visits unchanged), the table's amount set to the
// new bill total, each line's stock lowered from its stored value and one 酒水账单 row per line
// under the visit's serial.
PurchaseWriteOutcome WritePurchase(DatabaseConnection &connection, const Purchase &purchase);
