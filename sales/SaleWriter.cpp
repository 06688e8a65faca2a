/*
 * Writes a table's opening sale inside one transaction. It first refuses a serial that a stored
 * bill already carries, then claims the table with a conditional update. Only when that update
 * changed exactly one row does it credit the member, lower the stock, insert the bill and insert
 * the goods lines. WriteOpeningSale wraps this and logs each Failed result with the connection's
 * last error.
 */
#include "sales/SaleWriter.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "sales/SalesLog.h"
#include "sales/StockWrites.h"
#include "sales/TableStatus.h"

namespace {

bool SerialIsStored(DatabaseConnection &connection, const QString &serial)
{
    Recordset bills;
    bills.Bind(&connection);
    // A bill with this serial on any table means the serial is taken; a failed query reads as not
    // stored.
    return bills.Open(QStringLiteral("SELECT 编号 FROM 账单 WHERE 流水编号 = ? LIMIT 1"), {serial})
        && !bills.EndOfData();
}

// The table goes into use only while it is vacant or reserved.
bool MarkTableInUse(DatabaseConnection &connection, const OpeningSale &sale, bool &tableWasFree)
{
    // Testing the status in the WHERE clause makes the check and the claim one statement, instead
    // of a read followed by a write.
    const bool ran = connection.Execute(
        QStringLiteral("UPDATE 桌台 SET 状态 = ?, 流水编号 = ?, 时间 = ?, 消费金额 = ?, 押金 = ? "
                       "WHERE 编号 = ? AND 状态 IN (?, ?)"),
        {TableInUse, sale.serial, sale.startTime, sale.amountDue, sale.deposit,
         WholeParameter(sale.tableId), TableVacant, TableReserved});
    // ChangedRows is 1 only when the table exists and was vacant or reserved; 0 gives TableNotFree
    // rather than Failed.
    tableWasFree = ran && connection.ChangedRows() == 1;
    return ran;
}

bool CreditMemberOnOpen(DatabaseConnection &connection, const OpeningSale &sale)
{
    if (sale.memberId.isEmpty())
        return true;
    // On opening, points and spending rise by the whole amount due, deposit included, and the
    // visit count by one.
    const double amount = TextToNumber(sale.amountDue);
    return connection.Execute(
        QStringLiteral("UPDATE 会员 SET 消费积分 = ROUND(IFNULL(消费积分, 0) + ?, 2), "
                       "消费次数 = IFNULL(消费次数, 0) + 1, "
                       "消费金额 = ROUND(IFNULL(消费金额, 0) + ?, 2) WHERE id = ?"),
        {amount, amount, WholeParameter(sale.memberId)});
}

bool InsertBill(DatabaseConnection &connection, const OpeningSale &sale)
{
    return connection.Execute(
        QStringLiteral("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {sale.tableNumber, sale.diners, sale.adults, sale.children, sale.amountDue, sale.deposit,
         sale.serial});
}

SaleWriteResult WriteSale(DatabaseConnection &connection, const OpeningSale &sale)
{
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        return SaleWriteResult::Failed;
    if (SerialIsStored(connection, sale.serial))
        return SaleWriteResult::SerialTaken;

    bool tableWasFree = false;
    if (!MarkTableInUse(connection, sale, tableWasFree))
        return SaleWriteResult::Failed;
    if (!tableWasFree)
        return SaleWriteResult::TableNotFree;

    // The chain stops at the first failing statement; stock is lowered before the bill and goods
    // lines are inserted.
    const bool written = CreditMemberOnOpen(connection, sale)
        && LowerStockOfLines(connection, sale.lines) && InsertBill(connection, sale)
        && InsertDrinkBillRows(connection, sale.lines, sale.serial);
    if (!written)
        return SaleWriteResult::Failed;
    return transaction.Commit() ? SaleWriteResult::Written : SaleWriteResult::Failed;
}

} // namespace

SaleWriteResult WriteOpeningSale(DatabaseConnection &connection, const OpeningSale &sale)
{
    const SaleWriteResult result = WriteSale(connection, sale);
    if (result == SaleWriteResult::Failed)
        qCWarning(lcSales).noquote()
            << "the sale of serial" << sale.serial << "was not written:" << connection.LastError();
    return result;
}
