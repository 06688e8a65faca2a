/*
 * Adds a purchase to a visit that is already open, in one transaction guarded by three checks. The
 * table must still carry the visit's serial and be in use or timed out, the bill with that id must
 * still carry that serial, and the visit's newest goods line must still be the one seen when the
 * window opened. Each check sets queried to tell whether its query ran, so a failed query maps to
 * Failed, while a query that ran and disagreed maps to VisitEnded or AlreadyWritten. Only after
 * all three checks are the bill, member, table amount, stock and goods lines written.
 */
#include "sales/PurchaseWriter.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "sales/SalesLog.h"
#include "sales/StockWrites.h"
#include "sales/TableStatus.h"

#include <optional>

namespace {

// Whether the table still holds the visit the window was opened for.
bool TableHoldsVisit(DatabaseConnection &connection, const Purchase &purchase, bool &queried)
{
    Recordset table;
    table.Bind(&connection);
    // queried is false only when the query itself failed; a missing row leaves it true and returns
    // false, which the caller reports as VisitEnded.
    queried = table.Open(QStringLiteral("SELECT 状态, 流水编号 FROM 桌台 WHERE 编号 = ?"),
                         {WholeParameter(purchase.tableId)});
    if (!queried || table.EndOfData())
        return false;
    const QString status = table.ReadText(QStringLiteral("状态"));
    // Both the serial and the status must match, so a cleared table, or one reopened under another
    // serial, no longer holds the visit.
    return table.ReadText(QStringLiteral("流水编号")) == purchase.serial
        && (status == TableInUse || status == TableTimedOut);
}

// The stored price of the visit's bill; nothing when the bill is not this visit's.
std::optional<QString> StoredBillPrice(DatabaseConnection &connection, const Purchase &purchase,
                                       bool &queried)
{
    Recordset bill;
    bill.Bind(&connection);
    // Matching both the id and the serial keeps a purchase from landing on a bill that belongs to
    // another visit.
    queried = bill.Open(QStringLiteral("SELECT 价格 FROM 账单 WHERE 编号 = ? AND 流水编号 = ?"),
                        {WholeParameter(purchase.billId), purchase.serial});
    if (!queried || bill.EndOfData())
        return std::nullopt;
    // The stored price, not the window's copy, is the base the purchase is added to.
    return bill.ReadText(QStringLiteral("价格"));
}

// Whether the visit's goods lines are still those the purchase was made on.
bool PurchaseNotWrittenYet(DatabaseConnection &connection, const Purchase &purchase, bool &queried)
{
    // Every purchase adds lines, so a newest line other than newestLineBefore means this or
    // another purchase was written since the window opened. A failed query returns -1, which sets
    // queried false.
    const qint64 newest = NewestGoodsLineOfVisit(connection, purchase.serial);
    queried = newest >= 0;
    return queried && newest == purchase.newestLineBefore;
}

bool CreditMemberOnPurchase(DatabaseConnection &connection, const Purchase &purchase)
{
    // A purchase raises points and spending but not the visit count, which the opening sale
    // already raised.
    if (purchase.memberId.isEmpty())
        return true;
    const double amount = TextToNumber(purchase.goodsTotal);
    // Points and spending both rise by goodsTotal, rounded to the cent in SQL, with a null stored
    // value taken as 0.
    return connection.Execute(
        QStringLiteral("UPDATE 会员 SET 消费积分 = ROUND(IFNULL(消费积分, 0) + ?, 2), "
                       "消费金额 = ROUND(IFNULL(消费金额, 0) + ?, 2) WHERE id = ?"),
        {amount, amount, WholeParameter(purchase.memberId)});
}

PurchaseWriteOutcome WritePurchaseRows(DatabaseConnection &connection, const Purchase &purchase)
{
    const PurchaseWriteOutcome failed{PurchaseWriteResult::Failed, {}};
    const PurchaseWriteOutcome visitEnded{PurchaseWriteResult::VisitEnded, {}};
    // Checked before any transaction: without a serial, or with ids that are not whole numbers,
    // the purchase cannot match a live visit, so it reports VisitEnded rather than Failed.
    if (purchase.serial.isEmpty() || !IsWholeNumberText(purchase.tableId)
        || !IsWholeNumberText(purchase.billId))
        return visitEnded;
    if (purchase.newestLineBefore < 0) // the window could not read the visit's goods lines
        return failed;

    // The checks run inside the transaction, so the writes below act on the rows just checked.
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        return failed;

    bool queried = false;
    if (!TableHoldsVisit(connection, purchase, queried))
        return queried ? visitEnded : failed;
    const std::optional<QString> storedPrice = StoredBillPrice(connection, purchase, queried);
    if (!storedPrice)
        return queried ? visitEnded : failed;
    if (!PurchaseNotWrittenYet(connection, purchase, queried))
        return queried ? PurchaseWriteOutcome{PurchaseWriteResult::AlreadyWritten, {}} : failed;

    // New total = stored price + this purchase: a stored 120 with a purchase of 35.5 gives
    // MoneyToText(155.5).
    const QString newTotal
        = MoneyToText(TextToNumber(*storedPrice) + TextToNumber(purchase.goodsTotal));
    // The chain stops at the first failing statement. The table's 消费金额 is set to the whole new
    // bill total, not raised by the purchase alone.
    const bool written
        = connection.Execute(QStringLiteral("UPDATE 账单 SET 价格 = ? WHERE 编号 = ?"),
                             {newTotal, WholeParameter(purchase.billId)})
        && CreditMemberOnPurchase(connection, purchase)
        && connection.Execute(QStringLiteral("UPDATE 桌台 SET 消费金额 = ? WHERE 编号 = ?"),
                              {newTotal, WholeParameter(purchase.tableId)})
        && LowerStockOfLines(connection, purchase.lines)
        && InsertDrinkBillRows(connection, purchase.lines, purchase.serial);
    // A failed write or commit reports Failed, and newTotal is not handed back.
    if (!written || !transaction.Commit())
        return failed;
    return {PurchaseWriteResult::Written, newTotal};
}

} // namespace

qint64 NewestGoodsLineOfVisit(DatabaseConnection &connection, const QString &serial)
{
    Recordset lines;
    lines.Bind(&connection);
    // IFNULL turns a visit with no goods lines into 0, so -1 stays reserved for a failed query.
    if (!lines.Open(QStringLiteral("SELECT IFNULL(MAX(编号), 0) AS 最新 FROM 酒水账单 "
                                   "WHERE 流水编号 = ?"),
                    {serial})
        || lines.EndOfData())
        return -1;
    return lines.ReadWhole(QStringLiteral("最新"));
}

PurchaseWriteOutcome WritePurchase(DatabaseConnection &connection, const Purchase &purchase)
{
    const PurchaseWriteOutcome outcome = WritePurchaseRows(connection, purchase);
    // Only Failed and AlreadyWritten are logged; Written and VisitEnded pass without a log line.
    if (outcome.result == PurchaseWriteResult::Failed)
        qCWarning(lcSales).noquote() << "the purchase of serial" << purchase.serial
                                     << "was not written:" << connection.LastError();
    else if (outcome.result == PurchaseWriteResult::AlreadyWritten)
        qCWarning(lcSales).noquote() << "the purchase of serial" << purchase.serial
                                     << "was refused: the visit's goods lines changed since its "
                                        "window opened (written already)";
    return outcome;
}
