#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class DatabaseConnection;
struct SelectedVisit;

// Writes of the change of table and of the table-number list, kept apart from their windows.

// The 桌号 of the vacant tables, in key order; nothing when the read fails (its error is
// logged).
std::optional<QStringList> VacantTableNumbers(DatabaseConnection &connection);

// Moves the occupancy of the selected table, as the panel shows it, to the vacant table with
// the 桌号 target in one transaction: the target, still vacant, takes the visit's status,
// serial, start, deposit and bill total (its 消费金额); the visit's chosen bill row names the
// target; the old table, still holding the visit, is vacated and keeps its 桌号. Each of the
// three statements must change exactly one row, or nothing is written.
bool MoveTableOccupancy(DatabaseConnection &connection, const SelectedVisit &visit,
                        const QString &target);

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
