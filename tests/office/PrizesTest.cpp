/*
 * Tests the prize functions: adding a kind, taking stock in or out, and deleting a kind only when
 * it holds no stock. Listed renders each prize as PrizeListText gives it, joined with "|"; the
 * bracketed number is 入库数量 minus 发出数量.
 */
#include "OfficeDatabaseFixture.h"

#include "office/Prizes.h"

namespace {

class Prizes : public OfficeDatabase
{
protected:
    QString Listed()
    {
        QStringList entries;
        for (const PrizeRow &prize : ReadPrizes(db))
            entries << PrizeListText(prize);
        return entries.join(QLatin1Char('|'));
    }
};

TEST_F(Prizes, a_new_prize_starts_without_stock_and_takes_stock_in_and_out)
{
    ASSERT_EQ(AddPrizeKind(db, QStringLiteral("A"), QStringLiteral("50")), AddPrizeResult::Added);
    // A new prize lists as its name with [0] stock.
    EXPECT_EQ(Listed(), QStringLiteral("A[0]"));
    const qint64 id = ReadPrizes(db).value(0).id;
    EXPECT_EQ(ReadPrize(db, id)->pointsPerUnit, 50);

    // Returns the new stock: 0 + 10 = 10, then 10 − 12 = −2, and an empty quantity changes
    // nothing.
    EXPECT_EQ(StockInPrizeKind(db, id, QStringLiteral("10")), 10);
    EXPECT_EQ(Listed(), QStringLiteral("A[10]"));
    // Taking out more than there is leaves a negative stock.
    EXPECT_EQ(StockInPrizeKind(db, id, QStringLiteral("-12")), -2);
    EXPECT_EQ(Listed(), QStringLiteral("A[-2]"));
    EXPECT_EQ(StockInPrizeKind(db, id, QString()), -2);
    // Stock moves only in 入库数量, while 发出数量 stays at 0.
    EXPECT_EQ(Values(QStringLiteral("SELECT 入库数量 || ',' || 发出数量 FROM 奖品")),
              QStringLiteral("-2,0"));
}

TEST_F(Prizes, a_stock_in_without_a_prize_fails)
{
    const qint64 id = AddPrize(QStringLiteral("A"), 5);
    // No prize id and an id without a row both give nullopt and leave A unchanged.
    EXPECT_EQ(StockInPrizeKind(db, std::nullopt, QStringLiteral("10")), std::nullopt);
    EXPECT_EQ(StockInPrizeKind(db, id + 1, QStringLiteral("10")), std::nullopt);
    EXPECT_EQ(Listed(), QStringLiteral("A[0]"));
}

TEST_F(Prizes, checks_the_name_of_a_new_prize)
{
    AddPrize(QStringLiteral("保温杯"), 30);
    EXPECT_EQ(AddPrizeKind(db, QString(), QStringLiteral("5")), AddPrizeResult::EmptyName);
    // An exact existing name is refused.
    EXPECT_EQ(AddPrizeKind(db, QStringLiteral("保温杯"), QStringLiteral("5")),
              AddPrizeResult::NameExists);
    // Names compare whole: a part of an existing name is a new name.
    EXPECT_EQ(AddPrizeKind(db, QStringLiteral("保温"), QStringLiteral("12.9")),
              AddPrizeResult::Added);
    EXPECT_EQ(AddPrizeKind(db, QStringLiteral("雨伞"), QString()), AddPrizeResult::Added);
    // "12.9" is stored as 12, and an empty points box as 0.
    EXPECT_EQ(Values(QStringLiteral("SELECT 奖品名称 || ':' || 所需积分 FROM 奖品 ORDER BY id")),
              QStringLiteral("保温杯:30|保温:12|雨伞:0"));
}

TEST_F(Prizes, deletes_a_prize_only_without_stock)
{
    // Stock is taken in minus given out: A holds 3, B holds 0 and C holds −2.
    const qint64 inStock = AddPrize(QStringLiteral("A"), 5, 10, 7);
    const qint64 empty = AddPrize(QStringLiteral("B"), 5, 10, 10);
    const qint64 negative = AddPrize(QStringLiteral("C"), 5, 3, 5);
    Exec(QStringLiteral("INSERT INTO 兑奖记录 (会员卡号, 奖品ID, 奖品数量, 折扣积分) "
                        "VALUES ('8001', ?, 1, 5)"),
         {empty});

    EXPECT_EQ(DeletePrizeKind(db, inStock), DeletePrizeResult::HasStock);
    // B is deleted even with a redemption record pointing at it, C's negative stock counts as
    // none, and deleting C a second time fails.
    EXPECT_EQ(DeletePrizeKind(db, empty), DeletePrizeResult::Deleted);
    EXPECT_EQ(DeletePrizeKind(db, negative), DeletePrizeResult::Deleted);
    EXPECT_EQ(DeletePrizeKind(db, negative), DeletePrizeResult::Failed);
    EXPECT_EQ(Listed(), QStringLiteral("A[3]"));
    // The redemption record for B is kept.
    EXPECT_EQ(Values(QStringLiteral("SELECT COUNT(*) FROM 兑奖记录")), QStringLiteral("1"));
}

} // namespace
