/*
 * Checks adding, listing and deleting table numbers on a floor cut down to tables 10 and 21. An
 * added number must be a whole number from 1 to 9999 that is not already present. Numbers are
 * compared by value, so "010" collides with 10 and "01" is stored as 1. A table holding an in-use
 * or timed-out visit is refused both by RemoveTableNumber and by the bare DeleteTableNumberRow.
 * Other tables are deleted and their bills stay. Numbers shows the stored numbers in key order, so
 * new rows appear in the order they were added.
 */
#include "FloorDatabase.h"

#include "sales/TableMoves.h"
#include "sales/TableNumbers.h"
#include "sales/TableStatus.h"

namespace {

const QString start = QStringLiteral("2024年05月06日12时00分00秒");

// Tables 10 and 21 only.
class TableNumbers : public FloorDatabaseTest
{
protected:
    void SetUp() override
    {
        FloorDatabaseTest::SetUp();
        // The fixture's rows are removed first, so only the two inserted rows exist and Numbers
        // has a fixed expected text.
        Exec(QStringLiteral("DELETE FROM 桌台"));
        Exec(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (10)"));
        Exec(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (21)"));
    }

    // Ordering by key rather than by number is why 9999 appears before 1 after both are added.
    QString Numbers() { return Values(QStringLiteral("SELECT 桌号 FROM 桌台 ORDER BY 编号")); }
};

TEST_F(TableNumbers, a_new_number_is_added_vacant_and_anything_else_is_refused)
{
    const struct
    {
        const char *typed;
        TableNumberAddResult result;
    } refused[] = {
        {"", TableNumberAddResult::Empty},
        {"10", TableNumberAddResult::Duplicate},
        {"010", TableNumberAddResult::Duplicate},
        {"1.5", TableNumberAddResult::OutOfRange},
        {"A1", TableNumberAddResult::OutOfRange},
        {"99999999999999999999", TableNumberAddResult::OutOfRange},
        {"0", TableNumberAddResult::OutOfRange},
        {"-5", TableNumberAddResult::OutOfRange},
        {"10000", TableNumberAddResult::OutOfRange},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AddTableNumberRow(db, QString::fromUtf8(c.typed)), c.result);
        // After every refusal both rows are still there and nothing new was written.
        EXPECT_EQ(Numbers(), QStringLiteral("10|21"));
    }

    EXPECT_EQ(AddTableNumberRow(db, QStringLiteral("9999")), TableNumberAddResult::Added);
    EXPECT_EQ(AddTableNumberRow(db, QStringLiteral("01")), TableNumberAddResult::Added);
    // "01" is stored as "1", and it follows 9999 because its key is newer.
    EXPECT_EQ(Numbers(), QStringLiteral("10|21|9999|1"));
    // A new table starts vacant with all of its visit fields empty.
    EXPECT_EQ(TableOf(1), TableVacant + QStringLiteral("||||"));
}

TEST_F(TableNumbers, the_list_reads_every_table_in_key_order)
{
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 21"), {TableReserved});
    const std::optional<QList<TableNumberRow>> tables = ReadTableNumbers(db);
    ASSERT_TRUE(tables);
    EXPECT_EQ(*tables,
              QList<TableNumberRow>({{TableIdOf(10), QStringLiteral("10"), TableVacant},
                                     {TableIdOf(21), QStringLiteral("21"), TableReserved}}));

    DatabaseConnection closed;
    // A default-constructed connection makes the read fail, so the result is an empty optional
    // rather than an empty list.
    EXPECT_FALSE(ReadTableNumbers(closed));
}

TEST_F(TableNumbers, a_table_holding_a_visit_is_never_deleted)
{
    for (const QString &status : {TableInUse, TableTimedOut}) {
        SCOPED_TRACE(status.toStdString());
        // Each round starts with no bills, so the bill added by this round's PutVisit is the only
        // one.
        Exec(QStringLiteral("DELETE FROM 账单"));
        PutVisit(21, status, QStringLiteral("2024050001"), start, QStringLiteral("330"),
                 QStringLiteral("1526.5"));
        const QStringList before = DumpVisitTables();
        EXPECT_TRUE(TableNumberHoldsVisit(db, QStringLiteral("21")));
        EXPECT_EQ(RemoveTableNumber(db, QStringLiteral("21")), TableNumberDeleteResult::HoldsVisit);
        // Also the write alone refuses it.
        EXPECT_FALSE(DeleteTableNumberRow(db, QStringLiteral("21")));
        EXPECT_EQ(DumpVisitTables(), before);
    }
}

TEST_F(TableNumbers, other_tables_are_deleted_and_their_bills_stay)
{
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 21"), {TableReserved});
    Exec(QStringLiteral("INSERT INTO 账单 (桌号, 价格, 流水编号) VALUES ('21', '60', '')"));
    // "021" is found as table 21, and a reserved status does not block deletion.
    EXPECT_EQ(RemoveTableNumber(db, QStringLiteral("021")), TableNumberDeleteResult::Deleted);
    EXPECT_EQ(Numbers(), QStringLiteral("10"));
    // The table's bill survives its deletion.
    EXPECT_EQ(Count(QStringLiteral("账单")), 1);

    // An empty text, the table 21 that was just deleted, a missing 99 and a non-number all fail,
    // and each leaves table 10 in place.
    for (const char *none : {"", "21", "99", "x"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(RemoveTableNumber(db, QString::fromUtf8(none)), TableNumberDeleteResult::Failed);
        EXPECT_EQ(Numbers(), QStringLiteral("10"));
    }
}

} // namespace
