#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class DatabaseConnection;

// Handing out a prize against a member's points: 已兑积分 of the member, 发出数量 of the prize
// and a 兑奖记录 row, written together or not at all.

// The points box after a quantity is typed: quantity times the points of one unit.
QString PointsForQuantity(const QString &quantityText, qint64 pointsPerUnit);

struct RedemptionRequest
{
    QString points; // the points box
    QString shownPoints; // 消费积分 as the window shows it
    QString shownRedeemed; // 已兑积分 as the window shows it
    QString cardNumber; // the card box
    QString quantity; // the quantity box
    std::optional<qint64> prizeId; // the chosen prize, none when the list is empty
    QString operatorName; // the signed-in user
    QDateTime moment;
};

enum class RedemptionResult {
    Redeemed,
    PointsEmpty,
    PointsAboveRemainder,
    CardEmpty,
    PointsNotPositive,
    QuantityInvalid,
    NoPrize,
    CardNotFound, // no member has the card in the box
    Failed, // also: the prize is gone
};

// Checks in the order of the result values: the points against what the window shows first,
// then against the member read again by the card; the quantity must be a whole number of at
// least 1.
RedemptionResult RedeemPoints(DatabaseConnection &connection, const RedemptionRequest &request);
