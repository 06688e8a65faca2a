/*
 * Writes the change of table and the table-number list. vacantCondition and noVisitCondition are
 * SQL fragments, and each statement that uses one appends that fragment's bound values.
 * ExecuteOneRow fails any statement that does not change exactly one row. MoveTableOccupancy
 * chains three such updates in one transaction, and the add and delete functions check the table
 * before they write.
 */
#include "sales/TableMoves.h"

#include "data/Database.h"
#include "data/LiteralLike.h"
#include "sales/SalesLog.h"
#include "sales/SelectedVisit.h"
#include "sales/TableStatus.h"

#include <QStringList>

namespace {

// A table counts as vacant when its status holds the vacant text, as the floor shows it.
const QString vacantCondition = QStringLiteral("状态 LIKE ? ESCAPE '\\'");

// The vacant text is wrapped as a contains pattern, so any status that includes that text counts
// as vacant.
QVariant VacantPattern()
{
    return ContainsLikePattern(TableVacant);
}

// A table without a visit: neither in use nor timed out (two bound statuses).
const QString noVisitCondition = QStringLiteral("IFNULL(状态, '') NOT IN (?, ?)");

// True only when the statement ran and changed exactly one row; zero rows or several rows count as
// a failure.
bool ExecuteOneRow(DatabaseConnection &connection, const QString &sql,
                   const QVariantList &parameters)
{
    return connection.Execute(sql, parameters) && connection.ChangedRows() == 1;
}

} // namespace

std::optional<QStringList> VacantTableNumbers(DatabaseConnection &connection)
{
    QStringList numbers;
    const bool read
        = connection.ForEachRow(QStringLiteral("SELECT 桌号 FROM 桌台 WHERE ") + vacantCondition
                                    + QStringLiteral(" ORDER BY 编号"),
                                {VacantPattern()}, [&](const RawRow &row) {
                                    // Each raw 桌号 column is decoded as UTF-8 and appended in key
                                    // order.
                                    const QByteArrayView number = row.Text(0);
                                    numbers.append(QString::fromUtf8(number.data(), number.size()));
                                    return true;
                                });
    if (!read) {
        qCWarning(lcSales) << "reading the vacant tables failed:" << connection.LastError();
        return std::nullopt;
    }
    return numbers;
}

bool MoveTableOccupancy(DatabaseConnection &connection, const SelectedVisit &visit,
                        const QString &targetNumber)
{
    // An invalid result means the target is no whole number. Turning the value back into text
    // normalises it, so "010" is written to 账单.桌号 as "10".
    const QVariant target = WholeParameter(targetNumber);
    if (!target.isValid())
        return false;
    // 账单.桌号 is a text: the number as the floor shows it.
    const QString targetText = QString::number(target.toLongLong());
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        return false;
    // The target is filled first, then the bill, then the old table. Because && stops at the first
    // false, a target that is no longer vacant changes zero rows, and the remaining statements and
    // the commit are skipped.
    const bool moved
        = ExecuteOneRow(
              connection,
              QStringLiteral("UPDATE 桌台 SET 状态 = ?, 流水编号 = ?, 时间 = ?, 押金 = ?, "
                             "消费金额 = ? WHERE 桌号 = ? AND ")
                  + vacantCondition,
              {visit.status, visit.serial, visit.start, visit.deposit, visit.total, target,
               VacantPattern()})
        && ExecuteOneRow(connection,
                         QStringLiteral("UPDATE 账单 SET 桌号 = ? WHERE 编号 = ? AND 流水编号 = ?"),
                         {targetText, WholeParameter(visit.billId), visit.serial})
        // Only the row that still holds this visit is vacated.
        && ExecuteOneRow(
              connection,
              QStringLiteral("UPDATE 桌台 SET 状态 = ?, 流水编号 = '', 时间 = '', 押金 = '', "
                             "消费金额 = '' WHERE 编号 = ? AND 流水编号 = ? "
                             "AND 状态 IN (?, ?)"),
              {TableVacant, WholeParameter(visit.tableId), visit.serial, TableInUse,
               TableTimedOut});
    // The commit is reached only when all three statements changed exactly one row.
    return moved && transaction.Commit();
}

TableNumberAddResult AddTableNumberRow(DatabaseConnection &connection, const QString &number)
{
    if (number.isEmpty())
        return TableNumberAddResult::Empty;
    const QVariant whole = WholeParameter(number);
    // For example, "0" and "10000" are out of range, and "abc" gives an invalid value, which is
    // reported the same way.
    if (!whole.isValid() || whole.toLongLong() < 1 || whole.toLongLong() > largestTableNumber)
        return TableNumberAddResult::OutOfRange;
    {
        // A number that is no whole number matches nothing here and fails the insert below.
        Recordset duplicates;
        duplicates.Bind(&connection);
        // When the duplicate check cannot be opened, the number is not treated as a duplicate and
        // the insert is still tried.
        if (duplicates.OpenWhere(QStringLiteral("桌台"), QStringLiteral("桌号 = ?"), {whole})
            && duplicates.RecordCount() > 0)
            return TableNumberAddResult::Duplicate;
    }
    DatabaseConnection::Transaction transaction(connection);
    // A failed transaction start, insert or commit all report Failed.
    if (!transaction.IsActive()
        || !connection.Execute(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (?)"), {whole})
        || !transaction.Commit())
        return TableNumberAddResult::Failed;
    return TableNumberAddResult::Added;
}

bool DeleteTableNumberRow(DatabaseConnection &connection, const QString &number)
{
    const QVariant whole = WholeParameter(number);
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        return false;
    // The ids are collected inside the transaction only to learn whether a deletable row exists.
    // An empty list means there is no such table or that the table holds a visit.
    QStringList deletedIds;
    {
        Recordset rows;
        rows.Bind(&connection);
        if (!rows.OpenWhere(QStringLiteral("桌台"),
                            QStringLiteral("桌号 = ? AND ") + noVisitCondition,
                            {whole, TableInUse, TableTimedOut}))
            return false;
        for (; !rows.EndOfData(); rows.Next())
            deletedIds << rows.ReadText(QStringLiteral("编号"));
    }
    // The DELETE repeats the same condition, so a table that gained a visit after the read is not
    // deleted. Zero deleted rows also returns false.
    if (deletedIds.isEmpty()
        || !connection.Execute(QStringLiteral("DELETE FROM 桌台 WHERE 桌号 = ? AND ")
                                   + noVisitCondition,
                               {whole, TableInUse, TableTimedOut})
        || connection.ChangedRows() == 0 || !transaction.Commit())
        return false;
    return true;
}

bool TableNumberHoldsVisit(DatabaseConnection &connection, const QString &number)
{
    Recordset rows;
    rows.Bind(&connection);
    // A read that fails gives false, the same result as a table that holds no visit.
    return rows.OpenWhere(QStringLiteral("桌台"), QStringLiteral("桌号 = ? AND 状态 IN (?, ?)"),
                          {WholeParameter(number), TableInUse, TableTimedOut})
        && !rows.EndOfData();
}
