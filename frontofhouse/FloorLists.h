#pragma once

#include <QColor>

class QListWidget;
class QTreeWidget;
class Recordset;
struct FloorTables;

// The lists of the table floor. Each refresh makes every row show its table as read, in the
// same order, and leaves no current or selected row, without raising the lists' selection
// signals: the selected table's panel keeps the last selection until the cashier selects
// again. Rows are kept and only what changed is written, so that a minute's refresh of a
// large floor touches the few tables whose status or visit changed.

// TableList: one picture per table in ascending 编号 order, the status as read kept with it.
void UpdateTableList(QListWidget *tableList, const FloorTables &floor, const QColor &textColour);

// SeatList: the eight columns of every table as texts, in the same order as TableList.
void UpdateSeatList(QTreeWidget *seatList, const FloorTables &floor);

// BillRowList (编号, 人次, 价格, 押金) and the goods list (编号, 商品名称, 商品价格, 数量,
// 单位) from the recordset as it stands; the recordset is closed afterwards.
void FillBillRows(QTreeWidget *billRowList, Recordset &recordset);
void FillGoodsRows(QTreeWidget *goodsList, Recordset &recordset);

// Deletes every row without raising selection signals.
void ClearRowsQuietly(QTreeWidget *list);
