#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QTreeWidget;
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

// Replaces every row of the list by one row per text list (the bill rows and goods lines of the
// panel), with the picture in that column when one is given; no row is current afterwards and
// no selection signal is raised.
void FillRows(QTreeWidget *list, const QList<QStringList> &rows, int pictureColumn = -1,
              const QIcon &picture = {});

// Writes the label's text unless it shows that text already; true when it wrote.
bool SetTextWhenChanged(QLabel *label, const QString &text);

// Deletes every row without raising selection signals.
void ClearRowsQuietly(QTreeWidget *list);
