/*
 * Reads the table-number list and removes a number only when it holds no visit, leaving the delete
 * itself to TableMoves.
 */
#include "sales/TableNumbers.h"

#include "data/Database.h"
#include "sales/SalesLog.h"
#include "sales/TableMoves.h"

std::optional<QList<TableNumberRow>> ReadTableNumbers(DatabaseConnection &connection)
{
    Recordset rows;
    rows.Bind(&connection);
    if (!rows.Open(QStringLiteral("SELECT 编号, 桌号, 状态 FROM 桌台 ORDER BY 编号"))) {
        qCWarning(lcSales) << "reading the tables failed:" << rows.LastError();
        return std::nullopt;
    }
    QList<TableNumberRow> tables;
    for (; !rows.EndOfData(); rows.Next())
        tables.append({rows.ReadText(QStringLiteral("编号")), rows.ReadText(QStringLiteral("桌号")),
                       rows.ReadText(QStringLiteral("状态"))});
    return tables;
}

TableNumberDeleteResult RemoveTableNumber(DatabaseConnection &connection, const QString &number)
{
    if (number.isEmpty())
        return TableNumberDeleteResult::Failed;
    // This check runs before and outside the transaction of DeleteTableNumberRow, so that
    // HoldsVisit can be reported apart from Failed. The delete's own condition still refuses a
    // table that gained a visit in the meantime.
    if (TableNumberHoldsVisit(connection, number))
        return TableNumberDeleteResult::HoldsVisit;
    return DeleteTableNumberRow(connection, number) ? TableNumberDeleteResult::Deleted
                                                    : TableNumberDeleteResult::Failed;
}
