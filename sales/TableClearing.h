#pragma once

#include <QString>

class DatabaseConnection;

// The visit that a clear or a penalty ends, as the floor showed it when the cashier chose it.
struct VisitToClose
{
    QString tableId; // 桌台.编号
    QString serial; // 流水编号 of the visit; empty for a table that holds none
    QString billId; // 账单.编号 of the visit's bill; empty when the visit has none

    bool operator==(const VisitToClose &) const = default;
};

enum class CloseVisitResult {
    Closed, // table vacant, bill priced, both committed
    TableNotHeld, // the table no longer holds that visit (for a penalty: is not in use or timed
                  // out); nothing written
    TableFailed, // the table statement or the commit failed; nothing written
    BillFailed, // the bill statement failed or found no bill of that visit; nothing written
};

// Ends a visit without a sale, in one transaction: the table row becomes vacant (its serial,
// start time, deposit and amount emptied; its number left alone) and the visit's bill gets
// billPrice with its deposit emptied. The table row is written only while it still holds the
// visit's serial, and the bill only while it belongs to that serial.
//
// A clear vacates a table in any status and, when the visit has no bill, writes none.
CloseVisitResult ClearVisit(DatabaseConnection &connection, const VisitToClose &visit,
                            const QString &billPrice);
// A penalty needs the table in use or timed out and the visit's bill.
CloseVisitResult ClosePenalisedVisit(DatabaseConnection &connection, const VisitToClose &visit,
                                     const QString &billPrice);

// A penalty whose bill price is the bill's 价格 as stored inside the transaction less the
// penalty amount, so that a purchase settled while the penalty window was open is kept. The
// price written is returned in priceWritten when the visit is closed.
CloseVisitResult ClosePenalisedVisitLessAmount(DatabaseConnection &connection,
                                               const VisitToClose &visit,
                                               const QString &penaltyAmount,
                                               QString *priceWritten = nullptr);

// The bill's new price: the total less the amount taken off, both read as numbers (an empty
// or non-numeric text is 0), as the text of the number.
QString PriceLessAmount(const QString &totalText, const QString &amountText);

// Sets 状态 of one table while it still has the status the panel showed; true when the row
// was written.
bool ChangeTableStatus(DatabaseConnection &connection, const QString &tableId,
                       const QString &shownStatus, const QString &newStatus);

// 状态 of one table as stored now; empty when the row is gone or cannot be read.
QString StoredTableStatus(DatabaseConnection &connection, const QString &tableId);
