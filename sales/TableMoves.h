#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class DatabaseConnection;

// Writes of the change of table and of the table-number list, kept apart from their windows.

// The occupancy of the selected table as the panel shows it, and the vacant table it goes to.
struct TableMove
{
    QString status; // 使用中 or 超时了
    QString serial; // 流水编号 of the visit
    QString startTime; // 时间 as stored
    QString deposit; // 押金
    QString amount; // the bill total, the target's 消费金额
    QString oldTableId; // 桌台.编号 of the table left
    QString billId; // 账单.编号 of the visit's bill row
    QString target; // 桌号 of the table moved to
};

// The 桌号 of the vacant tables, in key order; nothing when the read fails (its error is
// logged).
std::optional<QStringList> VacantTableNumbers(DatabaseConnection &connection);

// Moves the occupancy in one transaction: the target, still vacant, takes it; the visit's bill
// names the target; the old table, still holding the visit, is vacated and keeps its 桌号.
// Each of the three statements must change exactly one row, or nothing is written.
bool MoveTableOccupancy(DatabaseConnection &connection, const TableMove &move);

enum class TableNumberAddResult { Added, Empty, OutOfRange, Duplicate, Failed };

// Table numbers are whole numbers from 1 to 9999.
inline constexpr qint64 largestTableNumber = 9999;

// Adds a vacant table under a new number. Numbers are whole and unique ("010" is 10): a
// number already present is a duplicate; a text that is no whole number from 1 to 9999 is
// out of range.
TableNumberAddResult AddTableNumberRow(DatabaseConnection &connection, const QString &number);

// Deletes the table with this number unless it holds a visit (in use or timed out), whose
// deposit could then never be returned; its bills and goods lines stay. False when no table
// was deleted.
bool DeleteTableNumberRow(DatabaseConnection &connection, const QString &number);

// Whether the table with this number holds a visit now (in use or timed out).
bool TableNumberHoldsVisit(DatabaseConnection &connection, const QString &number);
