#pragma once

#include <QString>

// The selected table and its current visit, set by the floor and read by the sales windows.
struct FloorSelection
{
    QString selectedTableId; // 桌台.编号
    QString selectedBillId; // 账单.编号
    QString selectedBillTotal; // 账单.价格
    QString selectedBillSerial; // 流水编号
    // False after an operation has ended the visit, until the next selection of a table.
    bool valid = false;
};

extern FloorSelection floorSelection;
