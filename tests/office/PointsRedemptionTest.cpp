/*
 * Tests RedeemPoints, which turns a member's points into prizes by raising the member's 已兑积分 and
 * the prize's 发出数量 and adding a 兑奖记录 row. The request carries both what the window shows for the
 * member looked up and what is typed. The tests show that the checks run in a fixed order and that
 * each refusal returns its own result and writes nothing. State reads the three values back as one
 * text, so a single comparison covers every write.
 */
#include "OfficeDatabaseFixture.h"

#include "office/PointsRedemption.h"

#include <functional>

namespace {

// Member 8001 with 100 points of which 40 are redeemed; prize 保温杯 of 25 points, 10 in stock.
class PointsRedemption : public OfficeDatabase
{
protected:
    void SetUp() override
    {
        // The base SetUp connects first, since the seed rows need the connection.
        OfficeDatabase::SetUp();
        // 100 points with 40 redeemed leaves a remainder of 60; the prize has 10 taken in and none
        // given out.
        memberId = AddMember(QStringLiteral("8001"), QStringLiteral("张三"), 100, 40);
        prizeId = AddPrize(QStringLiteral("保温杯"), 25, 10);
    }

    // Sixty points for three cups, as the window holds them after the member was looked up.
    RedemptionRequest SixtyForThree() const
    {
        RedemptionRequest request;
        request.points = QStringLiteral("60");
        // The shown fields give the remainder 100 − 40 = 60 that the typed points are checked
        // against.
        request.shownPoints = QStringLiteral("100");
        request.shownRedeemed = QStringLiteral("40");
        request.cardNumber = QStringLiteral("8001");
        request.quantity = QStringLiteral("3");
        request.prizeId = prizeId;
        request.operatorName = QStringLiteral("收银员小王");
        request.moment = QDateTime(QDate(2024, 3, 5), QTime(18, 30, 5));
        return request;
    }

    // 已兑积分, 发出数量 and the number of records: nothing written leaves "40|0|0".
    QString State()
    {
        return Values(QStringLiteral("SELECT 已兑积分 FROM 会员 WHERE id = ?"), {memberId})
            + QLatin1Char('|')
            + Values(QStringLiteral("SELECT 发出数量 FROM 奖品 WHERE id = ?"), {prizeId})
            + QLatin1Char('|') + Values(QStringLiteral("SELECT COUNT(*) FROM 兑奖记录"));
    }

    qint64 memberId = 0;
    qint64 prizeId = 0;
};

TEST_F(PointsRedemption, writes_member_prize_and_record_together)
{
    ASSERT_EQ(RedeemPoints(db, SixtyForThree()), RedemptionResult::Redeemed);
    // Redeemed becomes 40 + 60 = 100, three cups are given out and one record is written; the
    // typed 60 is charged, not 3 × 25 = 75.
    EXPECT_EQ(State(), QStringLiteral("100|3|1"));
    // The record keeps the card, prize id, quantity, the request's moment, the operator and the
    // points.
    EXPECT_EQ(Values(QStringLiteral("SELECT 会员卡号 || ',' || 奖品ID || ',' || 奖品数量 || ',' || "
                                    "发奖时间 || ',' || 操作员 || ',' || 折扣积分 FROM 兑奖记录")),
              QStringLiteral("8001,%1,3,2024-03-05 18:30:05,收银员小王,60.0").arg(prizeId));

    // The window now shows 100 redeemed: nothing is left.
    RedemptionRequest again = SixtyForThree();
    again.shownRedeemed = QStringLiteral("100");
    // The remainder is now 100 − 100 = 0, so 60 is too many, and nothing more is written.
    EXPECT_EQ(RedeemPoints(db, again), RedemptionResult::PointsAboveRemainder);
    EXPECT_EQ(State(), QStringLiteral("100|3|1"));
}

TEST_F(PointsRedemption, allows_the_remainder_within_the_tolerance)
{
    // 60.00000005 is 5e-8 above the remainder of 60 and still redeems, while 60.0000002 and 60.001
    // are refused. After the first case the stored points of 8001 are spent as well, so exactly
    // one record results.
    const struct
    {
        const char *points;
        RedemptionResult result;
    } cases[] = {
        {"60.00000005", RedemptionResult::Redeemed},
        {"60.0000002", RedemptionResult::PointsAboveRemainder},
        {"60.001", RedemptionResult::PointsAboveRemainder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        RedemptionRequest request = SixtyForThree();
        request.points = QString::fromUtf8(c.points);
        EXPECT_EQ(RedeemPoints(db, request), c.result);
    }
    EXPECT_EQ(Values(QStringLiteral("SELECT COUNT(*) FROM 兑奖记录")), QStringLiteral("1"));
}

TEST_F(PointsRedemption, checks_in_order_and_writes_nothing_when_refused)
{
    // A default request has empty points, which is the first thing refused.
    RedemptionRequest nothing; // no member looked up, nothing typed
    EXPECT_EQ(RedeemPoints(db, nothing), RedemptionResult::PointsEmpty);
    // Without a look-up the shown points count as 0: positive points are too many before the
    // card is asked for.
    nothing.points = QStringLiteral("1");
    EXPECT_EQ(RedeemPoints(db, nothing), RedemptionResult::PointsAboveRemainder);

    // Each case changes one or two fields of the good request. Empty points are refused before
    // anything else, and too many points before an empty card. "abc" passes the remainder check
    // and is then refused as not positive. Quantities must be whole and positive. A missing prize
    // id is NoPrize, but an id with no row is a plain failure, and a card with no member gives
    // CardNotFound.
    const struct
    {
        const char *what;
        std::function<void(RedemptionRequest &)> change;
        RedemptionResult result;
    } cases[] = {
        {"empty points first",
         [](RedemptionRequest &r) {
             r.points.clear();
             r.cardNumber.clear();
         },
         RedemptionResult::PointsEmpty},
        {"remainder before card",
         [](RedemptionRequest &r) {
             r.points = QStringLiteral("61");
             r.cardNumber.clear();
         },
         RedemptionResult::PointsAboveRemainder},
        {"empty card", [](RedemptionRequest &r) { r.cardNumber.clear(); },
         RedemptionResult::CardEmpty},
        {"zero points", [](RedemptionRequest &r) { r.points = QStringLiteral("0"); },
         RedemptionResult::PointsNotPositive},
        {"negative points", [](RedemptionRequest &r) { r.points = QStringLiteral("-20"); },
         RedemptionResult::PointsNotPositive},
        {"points no number", [](RedemptionRequest &r) { r.points = QStringLiteral("abc"); },
         RedemptionResult::PointsNotPositive},
        {"zero quantity", [](RedemptionRequest &r) { r.quantity = QStringLiteral("0"); },
         RedemptionResult::QuantityInvalid},
        {"negative quantity", [](RedemptionRequest &r) { r.quantity = QStringLiteral("-3"); },
         RedemptionResult::QuantityInvalid},
        {"fractional quantity", [](RedemptionRequest &r) { r.quantity = QStringLiteral("1.5"); },
         RedemptionResult::QuantityInvalid},
        {"empty quantity", [](RedemptionRequest &r) { r.quantity.clear(); },
         RedemptionResult::QuantityInvalid},
        {"no prize", [](RedemptionRequest &r) { r.prizeId.reset(); }, RedemptionResult::NoPrize},
        {"prize gone", [](RedemptionRequest &r) { *r.prizeId += 100; }, RedemptionResult::Failed},
        {"unknown card", [](RedemptionRequest &r) { r.cardNumber = QStringLiteral("9999"); },
         RedemptionResult::CardNotFound},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RedemptionRequest request = SixtyForThree();
        c.change(request);
        EXPECT_EQ(RedeemPoints(db, request), c.result);
    }
    // None of the refusals changed the member, the prize or the record count.
    EXPECT_EQ(State(), QStringLiteral("40|0|0"));
}

TEST_F(PointsRedemption, the_member_in_the_card_box_must_have_the_points)
{
    // The shown fields are those of 8001, the card box names a member with 10 points left.
    AddMember(QStringLiteral("8002"), QStringLiteral("李四"), 30, 20);
    RedemptionRequest request = SixtyForThree();
    request.cardNumber = QStringLiteral("8002");
    // 60 exceeds 8002's own remainder of 30 − 20 = 10, even though the shown fields allow it.
    EXPECT_EQ(RedeemPoints(db, request), RedemptionResult::PointsAboveRemainder);
    request.points = QStringLiteral("10");
    EXPECT_EQ(RedeemPoints(db, request), RedemptionResult::Redeemed);
    // 8001 keeps 40 redeemed, and 8002 goes from 20 to 30.
    EXPECT_EQ(Values(QStringLiteral("SELECT 已兑积分 FROM 会员 ORDER BY id")),
              QStringLiteral("40|30"));
}

TEST_F(PointsRedemption, a_failed_record_leaves_member_and_prize_unchanged)
{
    // The trigger makes every insert into 兑奖记录 fail.
    Exec(QStringLiteral("CREATE TRIGGER 兑奖记录_拒绝 BEFORE INSERT ON 兑奖记录 "
                        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    EXPECT_EQ(RedeemPoints(db, SixtyForThree()), RedemptionResult::Failed);
    // The member and prize updates are not kept when the record cannot be written.
    EXPECT_EQ(State(), QStringLiteral("40|0|0"));
}

TEST_F(PointsRedemption, an_unreadable_member_table_is_a_failure_not_an_unknown_card)
{
    // Without a 会员 table the member lookup itself errors, which must come out as Failed rather
    // than CardNotFound.
    Exec(QStringLiteral("ALTER TABLE 会员 RENAME TO 会员_旧"));
    EXPECT_EQ(RedeemPoints(db, SixtyForThree()), RedemptionResult::Failed);
    EXPECT_EQ(Values(QStringLiteral("SELECT 发出数量 FROM 奖品")) + QLatin1Char('|')
                  + Values(QStringLiteral("SELECT COUNT(*) FROM 兑奖记录")),
              QStringLiteral("0|0"));
}

TEST_F(PointsRedemption, the_points_box_follows_the_quantity)
{
    // Quantity times points per unit, shown without trailing zeros: 3 × 25 = 75 and 1.5 × 25 =
    // 37.5. An empty or non-numeric quantity gives "0", even though a fractional quantity is
    // refused at redemption.
    EXPECT_EQ(PointsForQuantity(QStringLiteral("3"), 25), QStringLiteral("75"));
    EXPECT_EQ(PointsForQuantity(QStringLiteral("1.5"), 25), QStringLiteral("37.5"));
    EXPECT_EQ(PointsForQuantity(QString(), 25), QStringLiteral("0"));
    EXPECT_EQ(PointsForQuantity(QStringLiteral("abc"), 25), QStringLiteral("0"));
}

} // namespace
