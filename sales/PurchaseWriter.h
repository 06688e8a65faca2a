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
    // What identifies this purchase on the visit: the visit's newest goods line (酒水账单.编号,
    // 0 for none) when the window opened, from NewestGoodsLineOfVisit. Every purchase adds
    // goods lines, so once it is written no later write of it finds the same newest line.
    qint64 newestLineBefore = -1;
};

enum class PurchaseWriteResult {
    Written,
    VisitEnded, // the table no longer holds this visit (cleared, moved) or its bill has gone
    AlreadyWritten, // this purchase, or another one since the window opened, is on the visit
    Failed, // a statement or the commit failed; nothing was written
};

struct PurchaseWriteOutcome
{
    PurchaseWriteResult result = PurchaseWriteResult::Failed;
    QString newBillTotal; // the bill's 价格 after the purchase, when written
};

// 酒水账单.编号 of the newest goods line of the visit's serial, 0 when it has none; -1 when
// the query failed.
qint64 NewestGoodsLineOfVisit(DatabaseConnection &connection, const QString &serial);

// Writes the purchase whole or not at all, in one transaction, while the table still holds
// the visit (same serial, in use or timed out) and the visit's newest goods line is still
// purchase.newestLineBefore (else AlreadyWritten, so a purchase is written once): the bill's price
// raised from its stored value, the member's points and spending raised (visits unchanged), the
// table's amount set to the new bill total, each line's stock lowered from its stored value and one
// 酒水账单 row per line under the visit's serial.
PurchaseWriteOutcome WritePurchase(DatabaseConnection &connection, const Purchase &purchase);
