/*
 * Checks how a table's visit is read. This covers the bills and goods lines of a serial, the
 * SelectedVisit built from a floor row, choosing among its bills, and listing the vacant tables.
 * The helpers add bills to table 5 with deposit 20 and goods lines with price 6 and quantity 2,
 * each returning the new row's key. Table finds a floor row by its number through ReadFloorTables.
 * A serial matches only itself, even when it contains LIKE wildcards or a backslash. A failed read
 * returns an empty optional and logs to standard error, and ReadVisitOfTable then keeps the row
 * fields but leaves the bills and total empty.
 */
#include "sales/SalesQueries.h"

#include "FloorDatabase.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "sales/FloorWatch.h"
#include "sales/TableMoves.h"
#include "sales/TableStatus.h"
#include "support/FloorRows.h"
#include "support/StandardErrorCapture.h"
#include "support/TempRunFolder.h"

#include <gtest/gtest.h>

namespace {

class VisitQueriesTest : public FloorDatabaseTest
{
protected:
    // Diners defaults to an empty string, which reads back as an empty field, as with the second
    // bill below.
    QString AddBill(const QString &serial, const QString &price, const QString &diners = {})
    {
        Exec(QStringLiteral("INSERT INTO 账单 (桌号, 人次, 价格, 押金, 流水编号) "
                            "VALUES ('5', ?, ?, '20', ?)"),
             {diners, price, serial});
        // The key is read right after the insert, before any other statement can change the last
        // insert id.
        return QString::number(db.LastInsertId());
    }

    QString AddLine(const QString &serial, const QString &name)
    {
        Exec(QStringLiteral("INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                            "VALUES (?, '6', '2', '瓶', ?)"),
             {name, serial});
        return QString::number(db.LastInsertId());
    }

    FloorTable Table(int number)
    {
        const FloorTables floor = ReadFloorTables(db);
        for (const FloorTable &table : floor.tables) {
            if (table.number == QString::number(number))
                return table;
        }
        // ADD_FAILURE marks the test failed but still returns an empty table, so the test runs to
        // its end.
        ADD_FAILURE() << "no table " << number;
        return {};
    }
};

TEST_F(VisitQueriesTest, a_serial_matches_only_itself_whatever_wildcards_it_holds)
{
    // Under a LIKE match, "2024_1" would also catch "202401" and "2024a1", and "2024%" would catch
    // every serial. Each serial must still find only its own bill and line.
    const QStringList serials{"2024_1", "202401", "2024%", "20249", "2024\\1", "2024a1"};
    for (const QString &serial : serials) {
        AddBill(serial, QStringLiteral("price of ") + serial);
        AddLine(serial, QStringLiteral("goods of ") + serial);
    }
    for (const QString &serial : serials) {
        SCOPED_TRACE(serial.toStdString());
        const auto lines = VisitLinesOfSerial(db, serial);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->billRows.size(), 1);
        EXPECT_EQ(lines->billRows.first().price, QStringLiteral("price of ") + serial);
        ASSERT_EQ(lines->goodsLines.size(), 1);
        EXPECT_EQ(lines->goodsLines.first().name, QStringLiteral("goods of ") + serial);
    }
    // "2024" is a prefix of every serial yet matches none of them, and the result is present but
    // empty.
    const auto none = VisitLinesOfSerial(db, QStringLiteral("2024"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->billRows.isEmpty() && none->goodsLines.isEmpty());
}

TEST_F(VisitQueriesTest, the_visit_of_a_table_holds_its_row_bills_and_goods_the_first_bill_chosen)
{
    PutVisit(3, TableTimedOut, QStringLiteral("2024050001"),
             QStringLiteral("2024年05月06日09时00分00秒"), QStringLiteral("20"),
             QStringLiteral("158"));
    // At this point PutVisit's bill is the only one, so this reads its key.
    const QString firstBill = Value(QStringLiteral("SELECT 编号 FROM 账单"));
    const QString secondBill = AddBill(QStringLiteral("2024050001"), QStringLiteral("12.5"));
    const QString line = AddLine(QStringLiteral("2024050001"), QStringLiteral("可乐"));
    // This bill belongs to another serial on the same table, so it must not appear among the
    // visit's rows.
    AddBill(QStringLiteral("2024050002"), QStringLiteral("99")); // another visit's

    SelectedVisit visit = ReadVisitOfTable(db, Table(3));

    const FloorTable row = Table(3);
    EXPECT_EQ(visit.tableId, row.id);
    EXPECT_EQ(visit.tableNumber, QStringLiteral("3"));
    EXPECT_EQ(visit.status, TableTimedOut);
    EXPECT_EQ(visit.serial, QStringLiteral("2024050001"));
    EXPECT_EQ(visit.start, QStringLiteral("2024年05月06日09时00分00秒"));
    EXPECT_EQ(visit.deposit, QStringLiteral("20"));
    EXPECT_EQ(visit.billRows,
              (QList<VisitBillRow>{
                  {firstBill, QStringLiteral("2"), QStringLiteral("158"), QStringLiteral("20")},
                  {secondBill, QString(), QStringLiteral("12.5"), QStringLiteral("20")}}));
    EXPECT_EQ(visit.goodsLines,
              (QList<VisitGoodsLine>{{line, QStringLiteral("可乐"), QStringLiteral("6"),
                                      QStringLiteral("2"), QStringLiteral("瓶")}}));
    // The visit's bill id and total come from the first bill row, which here is the bill with the
    // older key.
    EXPECT_EQ(visit.billId, firstBill);
    EXPECT_EQ(visit.total, QStringLiteral("158"));

    // ChooseBillRow moves the bill id and total to the chosen row. An id the visit does not hold
    // clears both, as 4711 shows.
    ChooseBillRow(visit, secondBill);
    EXPECT_EQ(visit.billId, secondBill);
    EXPECT_EQ(visit.total, QStringLiteral("12.5"));
    ChooseBillRow(visit, QStringLiteral("4711"));
    EXPECT_EQ(visit.billId, QString());
    EXPECT_EQ(visit.total, QString());
}

TEST_F(VisitQueriesTest, a_table_without_a_serial_has_no_bill_even_when_blank_serials_exist)
{
    // A vacant table has an empty serial, which must not match this bill's empty serial.
    AddBill(QString(), QStringLiteral("60")); // a bill written without a serial
    const SelectedVisit visit = ReadVisitOfTable(db, Table(1));
    EXPECT_EQ(visit.status, TableVacant);
    EXPECT_TRUE(visit.billRows.isEmpty());
    EXPECT_TRUE(visit.goodsLines.isEmpty());
    EXPECT_TRUE(visit.billId.isEmpty());
    EXPECT_TRUE(visit.total.isEmpty());
}

TEST_F(VisitQueriesTest, a_read_that_fails_gives_nothing_and_the_visit_no_rows)
{
    PutVisit(2, TableInUse, QStringLiteral("2024050003"),
             QStringLiteral("2024年05月06日11时00分00秒"), QStringLiteral("10"),
             QStringLiteral("88"));
    const FloorTable table = Table(2);
    // The bills alone are still readable, but the combined read of bills and goods lines now
    // fails.
    Exec(QStringLiteral("DROP TABLE 酒水账单")); // the bills alone are no visit's lines
    StandardErrorCapture errors;

    EXPECT_FALSE(VisitLinesOfSerial(db, QStringLiteral("2024050003")).has_value());
    const SelectedVisit visit = ReadVisitOfTable(db, table);
    EXPECT_EQ(visit.serial, QStringLiteral("2024050003"));
    EXPECT_TRUE(visit.billRows.isEmpty());
    EXPECT_TRUE(visit.total.isEmpty());
    // The failure is reported on standard error, and StandardErrorCapture collects that text.
    EXPECT_TRUE(errors.Text().contains(QStringLiteral("reading the bills and goods lines failed")));
}

TEST_F(VisitQueriesTest, the_vacant_tables_are_read_in_key_order)
{
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 IN (2, 4)"), {TableInUse});
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 5"), {TableReserved});
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 > 6"), {TableDisabled});
    // Table 1 becomes 99 but keeps the first key, so it is listed first: the order follows keys,
    // not numbers.
    Exec(QStringLiteral("UPDATE 桌台 SET 桌号 = 99 WHERE 桌号 = 1")); // keys, not numbers, order
    const auto numbers = VacantTableNumbers(db);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(*numbers, (QStringList{"99", "3", "6"}));

    // With the table dropped, the read fails and returns an empty optional instead of an empty
    // list.
    Exec(QStringLiteral("DROP TABLE 桌台"));
    StandardErrorCapture errors;
    EXPECT_FALSE(VacantTableNumbers(db).has_value());
}

} // namespace
