#pragma once

#include "sales/DetailLine.h"

#include <QString>
#include <QVector>

class DatabaseConnection;

// Everything a table's opening sale writes, as the checkout holds it (all texts).
struct OpeningSale
{
    QString tableId; // 桌台.编号 of the table being opened
    QString tableNumber; // 桌号
    QString serial; // 流水编号
    QString diners; // 人次
    QString adults; // 成人
    QString children; // 儿童
    QString amountDue; // 应收: goods + table + deposit
    QString deposit; // 押金
    QString startTime; // DateTimeText of the opening
    QString memberId; // 会员.id to credit, empty for none
    QVector<DetailLine> lines;
};

enum class SaleWriteResult {
    Written,
    TableNotFree, // the table is no longer vacant or reserved (or no longer exists)
    SerialTaken, // a stored bill already carries the serial
    Failed, // a statement or the commit failed; nothing was written
};

// Writes the sale whole or not at all, in one transaction: the table in use, the member's
// points, visits and spending raised from their stored values, each goods line's stock
// lowered from its stored value, the bill and one 酒水账单 row per goods line.
SaleWriteResult WriteOpeningSale(DatabaseConnection &connection, const OpeningSale &sale);
