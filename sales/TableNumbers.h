#pragma once

#include <QList>
#include <QString>
#include <optional>

class DatabaseConnection;

// The table-number list as the table-number window shows and changes it. Adding a number is
// AddTableNumberRow (sales/TableMoves.h).

// One 桌台 row as the list shows it.
struct TableNumberRow
{
    QString tableId; // 编号
    QString number; // 桌号
    QString status; // 状态

    bool operator==(const TableNumberRow &) const = default;
};

// Every 桌台 row, in key order; nothing (logged) when the tables cannot be read.
std::optional<QList<TableNumberRow>> ReadTableNumbers(DatabaseConnection &connection);

enum class TableNumberDeleteResult {
    Deleted,
    HoldsVisit, // the table is in use or timed out; nothing written
    Failed, // no number chosen, no such table, or the delete failed; nothing written
};

// Deletes the table with the number chosen (empty: none chosen) unless it holds a visit, as
// DeleteTableNumberRow does.
TableNumberDeleteResult RemoveTableNumber(DatabaseConnection &connection, const QString &number);
