/*
 * Ends visits and changes table status through UPDATEs whose WHERE clauses repeat what the floor
 * showed, so a row changed meanwhile is not written. CloseVisit opens a transaction, vacates the
 * table through VacateTable and then prices the bill through PriceBill; any failure returns before
 * Commit. ClearVisit and ClosePenalisedVisit differ only in the table and bill rules they pass.
 * The less-amount penalty reads the stored price inside its own transaction, after vacating the
 * table. LoggedClose logs only statement failures, not TableNotHeld.
 */
#include "sales/TableClearing.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "sales/SalesLog.h"
#include "sales/TableStatus.h"

namespace {

// AnyStatus vacates a table whatever its status, while InUseOrTimedOut adds a status check.
// WhenPresent prices a bill only when the visit has one, while Required fails a visit that has
// none.
enum class TableRule { AnyStatus, InUseOrTimedOut };
enum class BillRule { WhenPresent, Required };

// Vacates the row; true in `held` when the row still held the visit and was written.
bool VacateTable(DatabaseConnection &connection, const VisitToClose &visit, TableRule rule,
                 bool &held)
{
    QString sql = QStringLiteral("UPDATE 桌台 SET 状态 = ?, 流水编号 = '', 时间 = '', "
                                 "押金 = '', 消费金额 = '' "
                                 "WHERE 编号 = ? AND IFNULL(流水编号, '') = ?");
    QVariantList parameters{TableVacant, WholeParameter(visit.tableId), visit.serial};
    if (rule == TableRule::InUseOrTimedOut) {
        sql += QStringLiteral(" AND 状态 IN (?, ?)");
        parameters << TableInUse << TableTimedOut;
    }
    const bool ran = connection.Execute(sql, parameters);
    // held requires exactly one changed row. Zero changed rows means the serial or the status
    // moved on after the floor was read.
    held = ran && connection.ChangedRows() == 1;
    return ran;
}

bool PriceBill(DatabaseConnection &connection, const VisitToClose &visit, const QString &price)
{
    // Requiring one changed row proves that the bill belongs to that serial; a bill of another
    // visit counts as a failure.
    return connection.Execute(QStringLiteral("UPDATE 账单 SET 价格 = ?, 押金 = '' "
                                             "WHERE 编号 = ? AND 流水编号 = ?"),
                              {price, WholeParameter(visit.billId), visit.serial})
        && connection.ChangedRows() == 1;
}

// 价格 of the visit's bill as stored now; false when the bill is not that visit's.
bool ReadStoredBillPrice(DatabaseConnection &connection, const VisitToClose &visit, QString &price)
{
    Recordset bill;
    bill.Bind(&connection);
    if (!bill.Open(QStringLiteral("SELECT 价格 FROM 账单 WHERE 编号 = ? AND 流水编号 = ?"),
                   {WholeParameter(visit.billId), visit.serial})
        || bill.EndOfData())
        return false;
    price = bill.ReadText(QStringLiteral("价格"));
    return true;
}

CloseVisitResult CloseVisit(DatabaseConnection &connection, const VisitToClose &visit,
                            const QString &billPrice, TableRule tableRule, BillRule billRule)
{
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        return CloseVisitResult::TableFailed;
    bool held = false;
    if (!VacateTable(connection, visit, tableRule, held))
        return CloseVisitResult::TableFailed;
    if (!held)
        return CloseVisitResult::TableNotHeld;
    const bool hasBill = !visit.billId.isEmpty();
    // For example, a clear with an empty billId skips the bill. A penalty with an empty billId
    // returns BillFailed after the vacate but before the commit.
    if (hasBill || billRule == BillRule::Required) {
        if (!hasBill || !PriceBill(connection, visit, billPrice))
            return CloseVisitResult::BillFailed;
    }
    // A failed commit is reported as TableFailed.
    return transaction.Commit() ? CloseVisitResult::Closed : CloseVisitResult::TableFailed;
}

CloseVisitResult LoggedClose(DatabaseConnection &connection, const VisitToClose &visit,
                             const QString &billPrice, TableRule tableRule, BillRule billRule)
{
    const CloseVisitResult result = CloseVisit(connection, visit, billPrice, tableRule, billRule);
    // Closed and TableNotHeld are ordinary outcomes and are not logged.
    if (result == CloseVisitResult::TableFailed || result == CloseVisitResult::BillFailed)
        qCWarning(lcSales).noquote()
            << "closing the visit of serial" << visit.serial << "failed:" << connection.LastError();
    return result;
}

} // namespace

CloseVisitResult ClearVisit(DatabaseConnection &connection, const VisitToClose &visit,
                            const QString &billPrice)
{
    return LoggedClose(connection, visit, billPrice, TableRule::AnyStatus, BillRule::WhenPresent);
}

CloseVisitResult ClosePenalisedVisit(DatabaseConnection &connection, const VisitToClose &visit,
                                     const QString &billPrice)
{
    return LoggedClose(connection, visit, billPrice, TableRule::InUseOrTimedOut,
                       BillRule::Required);
}

CloseVisitResult ClosePenalisedVisitLessAmount(DatabaseConnection &connection,
                                               const VisitToClose &visit,
                                               const QString &penaltyAmount, QString *priceWritten)
{
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        return CloseVisitResult::TableFailed;
    bool held = false;
    if (!VacateTable(connection, visit, TableRule::InUseOrTimedOut, held))
        return CloseVisitResult::TableFailed;
    if (!held)
        return CloseVisitResult::TableNotHeld;
    QString storedPrice;
    // The price is read after the vacate, inside the same transaction, so it includes any purchase
    // settled before this moment.
    if (visit.billId.isEmpty() || !ReadStoredBillPrice(connection, visit, storedPrice))
        return CloseVisitResult::BillFailed;
    // For example, a stored "120" less a penalty of "20" gives MoneyToText(100).
    const QString price = PriceLessAmount(storedPrice, penaltyAmount);
    if (!PriceBill(connection, visit, price))
        return CloseVisitResult::BillFailed;
    if (!transaction.Commit())
        return CloseVisitResult::TableFailed;
    // priceWritten is optional and is set only after the commit has succeeded.
    if (priceWritten)
        *priceWritten = price;
    return CloseVisitResult::Closed;
}

QString PriceLessAmount(const QString &totalText, const QString &amountText)
{
    return MoneyToText(TextToNumber(totalText) - TextToNumber(amountText));
}

bool ChangeTableStatus(DatabaseConnection &connection, const QString &tableId,
                       const QString &shownStatus, const QString &newStatus)
{
    // shownStatus is part of the WHERE clause, so a status changed elsewhere matches zero rows and
    // the function returns false.
    return connection.Execute(
               QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 编号 = ? AND 状态 = ?"),
               {newStatus, WholeParameter(tableId), shownStatus})
        && connection.ChangedRows() == 1;
}

QString StoredTableStatus(DatabaseConnection &connection, const QString &tableId)
{
    Recordset table;
    table.Bind(&connection);
    // A failed read and a missing row both give an empty text, which cannot be told apart from a
    // stored empty status.
    if (!table.Open(QStringLiteral("SELECT 状态 FROM 桌台 WHERE 编号 = ?"),
                    {WholeParameter(tableId)})
        || table.EndOfData())
        return {};
    return table.ReadText(QStringLiteral("状态"));
}
