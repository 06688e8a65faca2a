#pragma once

#include <QColor>
#include <QDateTime>
#include <QStringList>

class QListWidget;
class QTreeWidget;
class Recordset;

// The lists of the table floor, filled from the shared recordset. Each rebuild deletes and
// re-appends every row without raising the lists' selection signals: the selected table's
// panel keeps the last selection until the cashier selects again.

// TableList: one picture per 桌台 row in ascending 编号 order, with the time-out watch run
// over the rows (status changes are written back through the recordset). Returns the table
// numbers to name in the time-out message.
QStringList RebuildTableList(QListWidget *tableList, Recordset &recordset, const QDateTime &now,
                             double limitMinutes, const QColor &textColour);

// SeatList: the eight columns of every 桌台 row as texts, in the same order as TableList.
void RebuildSeatList(QTreeWidget *seatList, Recordset &recordset);

// BillRowList (编号, 人次, 价格, 押金) and the goods list (编号, 商品名称, 商品价格, 数量,
// 单位) from the recordset as it stands; the recordset is closed afterwards.
void FillBillRows(QTreeWidget *billRowList, Recordset &recordset);
void FillGoodsRows(QTreeWidget *goodsList, Recordset &recordset);

// Deletes every row without raising selection signals.
void ClearRowsQuietly(QTreeWidget *list);
