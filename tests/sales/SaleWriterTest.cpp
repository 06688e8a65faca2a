/*
 * Tests WriteOpeningSale, which opens a table for a new visit: it marks the table in use with
 * serial, time, amount and deposit, writes the bill and its goods lines, lowers stock and credits
 * the member. Each test gets a fresh database in a temporary folder, connected with the configured
 * password and closed before its file in TearDown. Refused or failed writes are checked by
 * comparing DumpSaleTables before and after, so any partial write would show. Errors go to
 * standard error, which is captured to check that it names the cause and the serial but none of
 * the configured passwords or the key.
 */
#include "sales/SaleWriter.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "sales/TableStatus.h"
#include "support/FloorRows.h"
#include "support/QtPrinting.h"
#include "support/StandardErrorCapture.h"
#include "support/TempRunFolder.h"

#include <gtest/gtest.h>

namespace {

const QString serial = QStringLiteral("2024050007");

// Table 4 vacant, 可乐 (stock 8) and a member with 10 points, 2 visits and 100 spent.
class SaleWriterTest : public ::testing::Test, public FloorRows
{
protected:
    void SetUp() override
    {
        databasePath = run.CreateDatabase();
        ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
        // The sale needs the table's row id as well as its number 4, so the id is read from the
        // fresh database.
        tableId = Value(QStringLiteral("SELECT 编号 FROM 桌台 WHERE 桌号 = 4"));
        colaId = AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"));
        memberId = AddMember(QStringLiteral("8001"), QStringLiteral("李四"), 10, 2, 100);
    }

    void TearDown() override
    {
        db.Close();
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    // Two adults at 50, a deposit of 20 and 可乐 ×2 for 6: 126 due.
    OpeningSale TwoAdultsWithCola() const
    {
        OpeningSale sale;
        sale.tableId = tableId;
        sale.tableNumber = QStringLiteral("4");
        sale.serial = serial;
        sale.diners = QStringLiteral("2");
        sale.adults = QStringLiteral("2");
        sale.children = QStringLiteral("0");
        sale.amountDue = QStringLiteral("126");
        sale.deposit = QStringLiteral("20");
        sale.startTime = QStringLiteral("2024-05-06 12:00:00");
        sale.memberId = memberId;
        // Amount 6 for quantity 2, with the stock 8 seen at picking.
        sale.lines = {{colaId, QStringLiteral("可乐"), QStringLiteral("6"), QStringLiteral("2"),
                       QStringLiteral("瓶"), QStringLiteral("8")}};
        return sale;
    }

    TempRunFolder run;
    QString databasePath;
    QString tableId, colaId, memberId;
};

// The member's points and spending both grow by the 126 due (10→136, 100→226), and visits go from
// 2 to 3. Stock drops by 2, from 8 to 6, and the bill stores table number 4.
TEST_F(SaleWriterTest, writes_table_member_stock_bill_and_goods_lines)
{
    ASSERT_EQ(WriteOpeningSale(db, TwoAdultsWithCola()), SaleWriteResult::Written);

    EXPECT_EQ(Value(QStringLiteral("SELECT 状态 || '/' || 流水编号 || '/' || 时间 || '/' || "
                                   "消费金额 || '/' || 押金 FROM 桌台 WHERE 桌号 = 4")),
              TableInUse + QStringLiteral("/2024050007/2024-05-06 12:00:00/126/20"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 桌号 || '/' || 人次 || '/' || 成人 || '/' || 儿童 || "
                                   "'/' || 价格 || '/' || 押金 FROM 账单 WHERE 流水编号 = ?"),
                    {serial}),
              QStringLiteral("4/2/2/0/126/20"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 商品名称 || ',' || 商品价格 || ',' || 数量 || ',' || "
                                   "单位 FROM 酒水账单 WHERE 流水编号 = ?"),
                    {serial}),
              QStringLiteral("可乐,6,2,瓶"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 数量 FROM 商品 WHERE 编号 = ?"), {colaId.toLongLong()}),
              QStringLiteral("6"));
    EXPECT_EQ(
        Value(QStringLiteral("SELECT 消费积分 || '/' || 消费次数 || '/' || 消费金额 FROM 会员")),
        QStringLiteral("136.0/3/226.0"));
}

TEST_F(SaleWriterTest, refuses_a_table_in_use_or_a_serial_taken_and_writes_nothing)
{
    // Only a vacant table can be opened here, and a serial already held by any stored bill refuses
    // the sale, even when that bill belongs to another table (9).
    const struct
    {
        const char *name;
        QString status;
        QString billSerial; // a stored bill with this serial
        SaleWriteResult result;
    } cases[] = {
        {"in use", TableInUse, {}, SaleWriteResult::TableNotFree},
        {"timed out", TableTimedOut, {}, SaleWriteResult::TableNotFree},
        {"disabled", TableDisabled, {}, SaleWriteResult::TableNotFree},
        {"serial taken", TableVacant, serial, SaleWriteResult::SerialTaken},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 4"), {c.status});
        // Bills are cleared each round, so only the current case's bill exists.
        Exec(QStringLiteral("DELETE FROM 账单"));
        if (!c.billSerial.isEmpty())
            Exec(QStringLiteral("INSERT INTO 账单 (桌号, 流水编号) VALUES ('9', ?)"),
                 {c.billSerial});
        const QStringList before = DumpSaleTables();

        EXPECT_EQ(WriteOpeningSale(db, TwoAdultsWithCola()), c.result);
        EXPECT_EQ(DumpSaleTables(), before);
    }
}

TEST_F(SaleWriterTest, a_reserved_table_is_opened_too)
{
    // A reserved table may be opened, and becomes in use.
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 4"), {TableReserved});
    ASSERT_EQ(WriteOpeningSale(db, TwoAdultsWithCola()), SaleWriteResult::Written);
    EXPECT_EQ(Value(QStringLiteral("SELECT 状态 FROM 桌台 WHERE 桌号 = 4")), TableInUse);
}

TEST_F(SaleWriterTest, a_failed_write_leaves_nothing_and_its_error_text_on_standard_error)
{
    // The last statement of the sale fails: everything before it must be rolled back.
    Exec(QStringLiteral("CREATE TRIGGER refuse_goods_lines BEFORE INSERT ON 酒水账单 "
                        "BEGIN SELECT RAISE(ABORT, 'goods lines refused by the test'); END"));
    // The trigger makes the goods-lines insert fail, so the earlier table, member, stock and bill
    // changes must be undone with it.
    const QStringList before = DumpSaleTables();

    StandardErrorCapture standardError;
    const SaleWriteResult result = WriteOpeningSale(db, TwoAdultsWithCola());
    const QString logged = standardError.Text();

    EXPECT_EQ(result, SaleWriteResult::Failed);
    EXPECT_EQ(DumpSaleTables(), before);
    EXPECT_TRUE(logged.contains(QStringLiteral("goods lines refused by the test")))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains(serial)) << logged.toStdString();
    // None of the configured passwords or the key may appear in the logged error.
    for (const QString &secret : {configuration.databasePassword, configuration.defaultPassword,
                                  configuration.rememberedPasswordKey})
        EXPECT_FALSE(logged.contains(secret)) << logged.toStdString();
}

TEST(DatabaseFailures, a_wrong_key_is_logged_without_the_key)
{
    TempRunFolder run;
    const QString path = run.CreateDatabase();
    const QString wrongKey = QStringLiteral("not-the-key-4711");

    StandardErrorCapture standardError;
    DatabaseConnection connection;
    // A wrong key makes Connect fail. The logged text carries LastError, which is not empty, but
    // neither the given key nor the test database's real password.
    EXPECT_FALSE(connection.Connect(path, wrongKey));
    const QString logged = standardError.Text();

    EXPECT_TRUE(logged.contains(connection.LastError())) << logged.toStdString();
    EXPECT_FALSE(connection.LastError().isEmpty());
    EXPECT_FALSE(logged.contains(wrongKey)) << logged.toStdString();
    EXPECT_FALSE(logged.contains(TempRunFolder::TestDatabasePassword())) << logged.toStdString();
}

} // namespace
