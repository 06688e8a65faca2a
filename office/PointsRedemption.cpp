/*
 * Redeems a member's points for a prize. The request's text fields are checked first, without the
 * database. Then, inside one transaction, the member is read again by card and the prize is
 * checked to exist. Three one-row writes follow: the member's redeemed points, the prize's
 * given-out count and a redemption record. A write that does not change exactly one row stops the
 * chain, so only a full set of writes reaches the Commit.
 */
#include "office/PointsRedemption.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "office/Members.h"
#include "office/OfficeLog.h"
#include "office/Prizes.h"

#include <limits>

namespace {

// Allows numberTolerance of slack for floating-point error. With 100 earned and 40 redeemed, 60
// points pass and 61 are refused.
bool AboveRemainder(double points, double earned, double redeemed)
{
    return points - (earned - redeemed) > numberTolerance;
}

// The upper bound is exclusive, so the qint32 maximum itself is refused. "0" fails and "3" passes.
bool ValidQuantity(const QString &text)
{
    // Whole and at least 1; beyond the range of a whole number the text is refused.
    return IsWholeNumberText(text) && TextToWhole(text) >= 1
        && TextToWhole(text) < std::numeric_limits<qint32>::max();
}

// A statement that runs but changes no row counts as a failure too, for example an UPDATE whose id
// no longer exists.
bool ChangeOneRowLogged(DatabaseConnection &connection, const char *what, const QString &sql,
                        const QVariantList &parameters)
{
    if (connection.Execute(sql, parameters) && connection.ChangedRows() == 1)
        return true;
    qCWarning(lcOffice) << "redemption:" << what << "failed:" << connection.LastError();
    return false;
}

} // namespace

// A quantity of "3" at 50 points per unit gives 3 × 50 = 150 as text.
QString PointsForQuantity(const QString &quantityText, qint64 pointsPerUnit)
{
    return NumberToText(TextToNumber(quantityText) * double(pointsPerUnit));
}

RedemptionResult RedeemPoints(DatabaseConnection &connection, const RedemptionRequest &request)
{
    if (request.points.isEmpty())
        return RedemptionResult::PointsEmpty;
    const double points = TextToNumber(request.points);
    // This first check uses the figures the window shows; the member as stored is checked again
    // below.
    if (AboveRemainder(points, TextToNumber(request.shownPoints),
                       TextToNumber(request.shownRedeemed)))
        return RedemptionResult::PointsAboveRemainder;
    if (request.cardNumber.isEmpty())
        return RedemptionResult::CardEmpty;
    // Written as a negation so that a NaN from the text is refused too, since NaN > x is false.
    if (!(points > numberTolerance))
        return RedemptionResult::PointsNotPositive;
    if (!ValidQuantity(request.quantity))
        return RedemptionResult::QuantityInvalid;
    if (!request.prizeId)
        return RedemptionResult::NoPrize;

    // The three writes below become final together, by the single Commit at the end.
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcOffice) << "redemption: no transaction:" << connection.LastError();
        return RedemptionResult::Failed;
    }
    bool lookedUp = false;
    const QVector<MemberRow> members = FindMembersByCard(connection, request.cardNumber, lookedUp);
    // lookedUp false means the look-up failed, which differs from finding no member.
    if (!lookedUp)
        return RedemptionResult::Failed;
    if (members.isEmpty()) {
        qCWarning(lcOffice) << "redemption: no member has the card";
        return RedemptionResult::CardNotFound;
    }
    // When several members share the card, the first one returned is used.
    const MemberRow &member = members.first();
    // The shown fields may belong to another card than the one in the box now.
    if (AboveRemainder(points, member.points, member.redeemed))
        return RedemptionResult::PointsAboveRemainder;
    // Only existence is checked, not stock, so more can be given out than is in stock and the
    // stock can go negative.
    if (!ReadPrize(connection, *request.prizeId)) {
        qCWarning(lcOffice) << "redemption: the prize is gone";
        return RedemptionResult::Failed;
    }
    // Safe to convert here because ValidQuantity already accepted the text.
    const qint64 quantity = TextToWhole(request.quantity);
    // The && chain stops at the first failed write, so later statements are not run. The same
    // points value goes into the member and the record.
    const bool written
        = ChangeOneRowLogged(connection, "member",
                             QStringLiteral("UPDATE 会员 SET 已兑积分 = 已兑积分 + ? WHERE id = ?"),
                             {points, member.id})
        && ChangeOneRowLogged(
              connection, "prize",
              QStringLiteral("UPDATE 奖品 SET 发出数量 = 发出数量 + ? WHERE id = ?"),
              {quantity, *request.prizeId})
        && ChangeOneRowLogged(
              connection, "record",
              QStringLiteral("INSERT INTO 兑奖记录 (会员卡号, 奖品ID, 奖品数量, 发奖时间, "
                             "操作员, 折扣积分) VALUES (?, ?, ?, ?, ?, ?)"),
              {request.cardNumber, *request.prizeId, quantity, request.moment, request.operatorName,
               points});
    if (!written)
        return RedemptionResult::Failed;
    if (!transaction.Commit()) {
        qCWarning(lcOffice) << "redemption: commit failed:" << connection.LastError();
        return RedemptionResult::Failed;
    }
    return RedemptionResult::Redeemed;
}
