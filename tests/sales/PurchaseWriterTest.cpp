#include "sales/PurchaseWriter.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "support/FloorRows.h"
#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <gtest/gtest.h>

namespace {

const QString serial = QStringLiteral("2024050001");

// Table 3 in use with its bill of 130 (serial 2024050001), 可乐 (stock 8) and 雪碧 (stock 20),
// and a member with 10 points, 2 visits and 100 spent.
class PurchaseWriterTest : public ::testing::Test, public FloorRows
{
protected:
    void SetUp() override
    {
        databasePath = run.CreateDatabase();
        ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
        billId = PutVisit(3, QStringLiteral("使用中"), serial,
                          QStringLiteral("2024年05月06日12时00分00秒"), QStringLiteral("20"),
                          QStringLiteral("130"));
        colaId = AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"));
        spriteId = AddGoods(QStringLiteral("雪碧"), QStringLiteral("3"), QStringLiteral("20"));
        memberId = AddMember(QStringLiteral("8001"), QStringLiteral("李四"), 10, 2, 100);
    }

    void TearDown() override
    {
        db.Close();
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    // 雪碧 ×2 for 8 and 可乐 ×4 for 12, with the stocks seen when they were picked, made on the
    // visit's goods lines as they are now.
    Purchase TwentyOfDrinks()
    {
        return {QStringLiteral("3"),
                billId,
                serial,
                QStringLiteral("20"),
                memberId,
                {{spriteId, QStringLiteral("雪碧"), QStringLiteral("8"), QStringLiteral("2"),
                  QStringLiteral("瓶"), QStringLiteral("20")},
                 {colaId, QStringLiteral("可乐"), QStringLiteral("12"), QStringLiteral("4"),
                  QStringLiteral("瓶"), QStringLiteral("8")}},
                NewestGoodsLineOfVisit(db, serial)};
    }

    TempRunFolder run;
    QString databasePath;
    QString billId, colaId, spriteId, memberId;
};

TEST_F(PurchaseWriterTest, writes_bill_member_table_stock_and_goods_lines)
{
    const PurchaseWriteOutcome outcome = WritePurchase(db, TwentyOfDrinks());

    ASSERT_EQ(outcome.result, PurchaseWriteResult::Written);
    EXPECT_EQ(outcome.newBillTotal, QStringLiteral("150"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("150"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 消费金额 FROM 桌台 WHERE 编号 = 3")),
              QStringLiteral("150"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 数量 FROM 商品 WHERE 商品名称 = '可乐'")),
              QStringLiteral("4"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 数量 FROM 商品 WHERE 商品名称 = '雪碧'")),
              QStringLiteral("18"));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(商品名称 || ',' || 商品价格 || ',' || "
                                   "数量 || ',' || 单位 || ',' || 流水编号, ';') FROM "
                                   "(SELECT * FROM 酒水账单 ORDER BY 编号)")),
              QStringLiteral("雪碧,8,2,瓶,2024050001;可乐,12,4,瓶,2024050001"));
    EXPECT_EQ(
        Value(QStringLiteral("SELECT 消费积分 || '/' || 消费次数 || '/' || 消费金额 FROM 会员")),
        QStringLiteral("30.0/2/120.0"));
    // Deposit and the other tables' rows stay as they were.
    EXPECT_EQ(Value(QStringLiteral("SELECT 押金 FROM 账单")), QStringLiteral("20"));
}

TEST_F(PurchaseWriterTest, raises_bill_and_lowers_stock_from_the_stored_values)
{
    // Another till sold meanwhile: the bill and the stock moved after the goods were picked.
    Exec(QStringLiteral("UPDATE 账单 SET 价格 = '140'"));
    Exec(QStringLiteral("UPDATE 商品 SET 数量 = '6' WHERE 商品名称 = '可乐'"));
    Purchase purchase = TwentyOfDrinks();
    purchase.memberId.clear();

    const PurchaseWriteOutcome outcome = WritePurchase(db, purchase);

    ASSERT_EQ(outcome.result, PurchaseWriteResult::Written);
    EXPECT_EQ(outcome.newBillTotal, QStringLiteral("160"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 消费金额 FROM 桌台 WHERE 编号 = 3")),
              QStringLiteral("160"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 数量 FROM 商品 WHERE 商品名称 = '可乐'")),
              QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 消费积分 || '/' || 消费金额 FROM 会员")),
              QStringLiteral("10.0/100.0"));
}

TEST_F(PurchaseWriterTest, a_timed_out_table_takes_purchases)
{
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '超时了' WHERE 编号 = 3"));
    EXPECT_EQ(WritePurchase(db, TwentyOfDrinks()).result, PurchaseWriteResult::Written);
}

TEST_F(PurchaseWriterTest, refuses_when_the_table_no_longer_holds_the_visit)
{
    struct Case
    {
        const char *what;
        const char *change; // SQL run before the purchase
        const char *billId; // empty: the visit's bill
    };
    const Case cases[] = {
        {"table cleared",
         "UPDATE 桌台 SET 状态 = '虚席以待', 流水编号 = '', 时间 = '', 押金 = '', "
         "消费金额 = '' WHERE 编号 = 3",
         ""},
        {"visit moved to another table", "UPDATE 桌台 SET 流水编号 = '2024050002' WHERE 编号 = 3",
         ""},
        {"table reserved", "UPDATE 桌台 SET 状态 = '预留中' WHERE 编号 = 3", ""},
        {"table deleted", "DELETE FROM 桌台 WHERE 编号 = 3", ""},
        {"bill of another visit", "INSERT INTO 账单 (价格, 流水编号) VALUES ('50', '2024050002')",
         "last"},
        {"no bill selected", "SELECT 1", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseConnection::Transaction undone(db); // rolled back after the case
        Exec(QString::fromUtf8(c.change));
        Purchase purchase = TwentyOfDrinks();
        if (QByteArray(c.billId) == "last")
            purchase.billId = QString::number(db.LastInsertId());
        else if (QByteArray(c.billId) == "none")
            purchase.billId.clear();
        const QStringList before = DumpSaleTables();

        EXPECT_EQ(WritePurchase(db, purchase).result, PurchaseWriteResult::VisitEnded);
        EXPECT_EQ(DumpSaleTables(), before);
    }
}

TEST_F(PurchaseWriterTest, a_purchase_is_written_once)
{
    // The visit has goods lines of its opening, and another visit has lines after them.
    Exec(QStringLiteral("INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) VALUES "
                        "('可乐', '3', '1', '瓶', '2024050001'), "
                        "('雪碧', '3', '1', '瓶', '2024050002')"));
    const Purchase purchase = TwentyOfDrinks();
    const Purchase next = TwentyOfDrinks(); // made on the same goods lines
    ASSERT_EQ(purchase.newestLineBefore, 1);
    ASSERT_EQ(WritePurchase(db, purchase).result, PurchaseWriteResult::Written);
    const QStringList once = DumpSaleTables();

    // The same purchase again, and one made before it was written, find the visit's goods lines
    // changed: nothing more is written.
    EXPECT_EQ(WritePurchase(db, purchase).result, PurchaseWriteResult::AlreadyWritten);
    EXPECT_EQ(WritePurchase(db, next).result, PurchaseWriteResult::AlreadyWritten);
    EXPECT_EQ(DumpSaleTables(), once);
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("150"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 消费积分 || '/' || 消费金额 FROM 会员")),
              QStringLiteral("30.0/120.0"));

    // A purchase made on the goods lines as they are now is written.
    EXPECT_EQ(WritePurchase(db, TwentyOfDrinks()).result, PurchaseWriteResult::Written);
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("170"));
}

TEST_F(PurchaseWriterTest, a_failing_statement_writes_nothing)
{
    Purchase purchase = TwentyOfDrinks();
    purchase.lines[1].goodsId = QStringLiteral("abc"); // no key: its stock update fails
    const QStringList before = DumpSaleTables();

    EXPECT_EQ(WritePurchase(db, purchase).result, PurchaseWriteResult::Failed);
    EXPECT_EQ(DumpSaleTables(), before);
}

} // namespace
