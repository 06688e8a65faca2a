#pragma once

#include "sales/OpenTableHandOver.h"

#include <QString>

class DatabaseConnection;

// Everything a table's opening sale writes: the open-table window's hand-over, as the checkout
// holds it (all texts), with the moment of the opening and the member to credit.
struct OpeningSale : OpenTableHandOver
{
    QString startTime; // DateTimeText of the opening
    QString memberId; // 会员.id to credit, empty for none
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
