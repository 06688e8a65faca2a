#pragma once

#include <QString>
#include <QVector>
#include <optional>

class DatabaseConnection;

// Prize kinds (table 奖品): the points one unit costs and the stock, which is the quantity taken
// in less the quantity given out, and may be negative.

struct PrizeRow
{
    qint64 id = 0;
    QString name; // 奖品名称
    qint64 pointsPerUnit = 0; // 所需积分
    qint64 takenIn = 0; // 入库数量
    qint64 givenOut = 0; // 发出数量
    qint64 Stock() const { return takenIn - givenOut; }
};

// Every prize kind in key order; empty when the table cannot be read.
QVector<PrizeRow> ReadPrizes(DatabaseConnection &connection);

std::optional<PrizeRow> ReadPrize(DatabaseConnection &connection, qint64 id);

// The list entry of a prize: 奖品名称[stock].
QString PrizeListText(const PrizeRow &prize);

enum class AddPrizeResult { Added, EmptyName, NameExists, Failed };

// Adds a prize kind with stock 0. Names compare whole and exactly; the points are the text
// truncated toward zero (empty or no number: 0).
AddPrizeResult AddPrizeKind(DatabaseConnection &connection, const QString &name,
                            const QString &pointsText);

// Adds the amount (whole-number text, negative takes out, empty is 0) to 入库数量 of the prize
// and returns its new stock; nothing when no prize is given or the write fails.
std::optional<qint64> StockInPrizeKind(DatabaseConnection &connection, std::optional<qint64> id,
                                       const QString &amountText);

enum class DeletePrizeResult { Deleted, HasStock, Failed };

// Deletes a prize kind whose stock is 0 or less; its redemption records stay.
DeletePrizeResult DeletePrizeKind(DatabaseConnection &connection, qint64 id);
