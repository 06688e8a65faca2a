/*
 * Reads and changes prize kinds in table 奖品. One reader turns a WHERE condition into PrizeRow
 * values, and both ReadPrizes and ReadPrize go through it. Adding, stocking in and deleting each
 * run in their own transaction. Each does its check (name taken, row changed, stock left) and its
 * write under that transaction and commits only after both succeed. A read failure yields no rows,
 * so ReadPrize cannot tell a failed query from a missing prize.
 */
#include "office/Prizes.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "office/OfficeLog.h"

namespace {

QVector<PrizeRow> ReadPrizeRows(DatabaseConnection &connection, const QString &condition,
                                const QVariantList &parameters)
{
    // The condition text is spliced into the SQL; values go in parameters.
    Recordset prizes;
    prizes.Bind(&connection);
    QVector<PrizeRow> rows;
    if (!prizes.Open(QStringLiteral("SELECT * FROM 奖品 WHERE ") + condition
                         + QStringLiteral(" ORDER BY id"),
                     parameters)) {
        qCWarning(lcOffice) << "reading prizes failed:" << prizes.LastError();
        // On failure the rows are empty, the same as when no prize matches.
        return rows;
    }
    for (; !prizes.EndOfData(); prizes.Next()) {
        PrizeRow row;
        row.id = prizes.ReadWhole(QStringLiteral("id"));
        row.name = prizes.ReadText(QStringLiteral("奖品名称"));
        row.pointsPerUnit = prizes.ReadWhole(QStringLiteral("所需积分"));
        row.takenIn = prizes.ReadWhole(QStringLiteral("入库数量"));
        row.givenOut = prizes.ReadWhole(QStringLiteral("发出数量"));
        rows.append(row);
    }
    return rows;
}

} // namespace

QVector<PrizeRow> ReadPrizes(DatabaseConnection &connection)
{
    // The condition "1" is always true, so every row is read.
    return ReadPrizeRows(connection, QStringLiteral("1"), {});
}

std::optional<PrizeRow> ReadPrize(DatabaseConnection &connection, qint64 id)
{
    // The id is the key the rows are ordered by, and the first match is taken.
    const QVector<PrizeRow> rows = ReadPrizeRows(connection, QStringLiteral("id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString PrizeListText(const PrizeRow &prize)
{
    // A prize named "Mug" with 10 taken in and 3 given out shows "Mug[7]".
    return prize.name + QLatin1Char('[') + QString::number(prize.Stock()) + QLatin1Char(']');
}

AddPrizeResult AddPrizeKind(DatabaseConnection &connection, const QString &name,
                            const QString &pointsText)
{
    // Only the empty name is refused; a name of spaces passes.
    if (name.isEmpty())
        return AddPrizeResult::EmptyName;
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcOffice) << "adding a prize: no transaction:" << connection.LastError();
        return AddPrizeResult::Failed;
    }
    Recordset same;
    same.Bind(&connection);
    // The look-up runs inside the transaction, so the name check and the insert are committed
    // together.
    if (!same.Open(QStringLiteral("SELECT id FROM 奖品 WHERE 奖品名称 = ?"), {name})) {
        qCWarning(lcOffice) << "adding a prize: look-up failed:" << same.LastError();
        return AddPrizeResult::Failed;
    }
    if (same.RecordCount() > 0)
        return AddPrizeResult::NameExists;
    // A failed insert and a failed commit are logged the same way.
    if (!connection.Execute(QStringLiteral("INSERT INTO 奖品 (奖品名称, 所需积分) VALUES (?, ?)"),
                            {name, TextToWhole(pointsText)})
        || !transaction.Commit()) {
        qCWarning(lcOffice) << "adding a prize failed:" << connection.LastError();
        return AddPrizeResult::Failed;
    }
    return AddPrizeResult::Added;
}

std::optional<qint64> StockInPrizeKind(DatabaseConnection &connection, std::optional<qint64> id,
                                       const QString &amountText)
{
    if (!id) {
        qCWarning(lcOffice) << "stock-in: no prize chosen";
        return std::nullopt;
    }
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcOffice) << "stock-in: no transaction:" << connection.LastError();
        return std::nullopt;
    }
    // A negative amount takes stock out. For example, -4 on 10 taken in gives 6.
    const qint64 amount = TextToWhole(amountText);
    if (!ExecuteLogged(connection, "stock-in",
                       QStringLiteral("UPDATE 奖品 SET 入库数量 = 入库数量 + ? WHERE id = ?"),
                       {amount, *id}))
        return std::nullopt;
    // A successful UPDATE that changes no row means no prize has the id.
    if (connection.ChangedRows() != 1) {
        qCWarning(lcOffice) << "stock-in: the prize is gone";
        return std::nullopt;
    }
    // Read again inside the transaction, so the stock includes this change. With 10 taken in, 3
    // given out and an amount of 5, it returns 12.
    const std::optional<PrizeRow> prize = ReadPrize(connection, *id);
    if (!prize || !transaction.Commit()) {
        qCWarning(lcOffice) << "stock-in failed:" << connection.LastError();
        return std::nullopt;
    }
    return prize->Stock();
}

DeletePrizeResult DeletePrizeKind(DatabaseConnection &connection, qint64 id)
{
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcOffice) << "deleting a prize: no transaction:" << connection.LastError();
        return DeletePrizeResult::Failed;
    }
    const std::optional<PrizeRow> prize = ReadPrize(connection, id);
    if (!prize) {
        qCWarning(lcOffice) << "deleting a prize: the prize is gone";
        return DeletePrizeResult::Failed;
    }
    // Only a positive stock blocks deletion; a stock of 0 or below is deleted.
    if (prize->Stock() > 0)
        return DeletePrizeResult::HasStock;
    // The deletion must change exactly one row before the commit is tried.
    if (!connection.Execute(QStringLiteral("DELETE FROM 奖品 WHERE id = ?"), {id})
        || connection.ChangedRows() != 1 || !transaction.Commit()) {
        qCWarning(lcOffice) << "deleting a prize failed:" << connection.LastError();
        return DeletePrizeResult::Failed;
    }
    return DeletePrizeResult::Deleted;
}
