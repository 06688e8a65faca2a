#pragma once

#include <QString>

// The table the cashier has chosen and its current visit, as the floor read them from the
// database: what the sales windows and the tickets work on, so that none of them reads the
// main window's labels.
struct SelectedVisit
{
    QString tableId; // 桌台.编号
    QString tableNumber; // 桌台.桌号
    QString status; // 桌台.状态
    QString serial; // 流水编号 of the visit; empty for a table that holds none
    QString start; // the visit's start, as stored
    QString deposit; // 押金
    QString total; // 账单.价格 of the chosen bill row
    QString billId; // 账单.编号 of the chosen bill row; empty when the visit has none
};
