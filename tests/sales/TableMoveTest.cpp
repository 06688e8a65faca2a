/*
 * Checks that moving a visit off table 5 carries its row values and its bill to a vacant target,
 * and that table 5 is left vacant under its old key. It also checks that any mismatch between the
 * selected visit and the stored floor leaves every table and bill as it was. The fixture seeds
 * table 5 through PutVisit and copies the same values into a SelectedVisit, so each test starts
 * from the visit as the panel would hold it. A last test lists the vacant tables in key order.
 */
#include "FloorDatabase.h"

#include "sales/SelectedVisit.h"
#include "sales/TableMoves.h"
#include "sales/TableStatus.h"

namespace {

const QString serial = QStringLiteral("2024050001");
const QString start = QStringLiteral("2024年05月06日12时00分00秒");

// Table 5 holds a timed-out visit, as the panel shows it.
class TableMoveTest : public FloorDatabaseTest
{
protected:
    // PutVisit has to run before the SelectedVisit is filled, because billId comes from it and
    // TableIdOf(5) reads the row it wrote.
    void SetUp() override
    {
        FloorDatabaseTest::SetUp();
        billId = PutVisit(5, TableTimedOut, serial, start, QStringLiteral("20"),
                          QStringLiteral("130"));
        visit.tableId = TableIdOf(5);
        visit.tableNumber = QStringLiteral("5");
        visit.status = TableTimedOut;
        visit.serial = serial;
        visit.start = start;
        visit.deposit = QStringLiteral("20");
        visit.total = QStringLiteral("130");
        visit.billId = billId;
    }

    QString billId;
    SelectedVisit visit;
};

TEST_F(TableMoveTest, the_vacant_target_takes_the_visit_and_the_bill_and_the_old_table_is_vacated)
{
    const QString oldId = TableIdOf(5);

    // The number, whatever its spelling.
    ASSERT_TRUE(MoveTableOccupancy(db, visit, QStringLiteral("07")));
    // The target typed as "07" lands on table 7, so the target is found by its numeric value and
    // not by its text.
    EXPECT_EQ(TableOf(7),
              TableTimedOut + QStringLiteral("|2024050001|") + start + QStringLiteral("|20|130"));
    EXPECT_EQ(TableOf(5), TableVacant + QStringLiteral("||||"));
    // Table 5 keeps its key, so the move rewrites column values in place and does not swap rows.
    EXPECT_EQ(TableIdOf(5), oldId);
    // The bill now names table 7 and keeps total 130 and deposit 20 from the visit.
    EXPECT_EQ(BillOf(billId), QStringLiteral("7|130|20"));
}

TEST_F(TableMoveTest, a_move_that_no_longer_fits_the_floor_writes_nothing)
{
    PutVisit(8, TableInUse, QStringLiteral("2024050002"), start, QStringLiteral("10"),
             QStringLiteral("90"));
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 9"), {TableReserved});
    // The snapshot is taken after tables 8 and 9 are set up, so every refused case is compared
    // with the same state.
    const QStringList before = DumpVisitTables();
    const struct
    {
        const char *what;
        const char *target;
        const char *serial;
        QString billId;
    } cases[] = {
        {"target in use", "8", "2024050001", billId},
        {"target reserved", "9", "2024050001", billId},
        {"target missing", "999", "2024050001", billId},
        {"target no number", "七", "2024050001", billId},
        {"target the table itself", "5", "2024050001", billId},
        {"the old table holds another visit", "7", "2024049999", billId},
        {"the bill of another visit", "7", "2024050001", QStringLiteral("99999")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an unchanged copy of the visit and alters only its serial and bill
        // id, so only one mismatch is tested at a time.
        SelectedVisit changed = visit;
        changed.serial = QString::fromUtf8(c.serial);
        changed.billId = c.billId;
        EXPECT_FALSE(MoveTableOccupancy(db, changed, QString::fromUtf8(c.target)));
        EXPECT_EQ(DumpVisitTables(), before);
    }
}

TEST_F(TableMoveTest, the_vacant_tables_are_listed_in_key_order)
{
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 NOT IN (2, 7, 9)"), {TableDisabled});
    const std::optional<QStringList> numbers = VacantTableNumbers(db);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(*numbers, QStringList({"2", "7", "9"}));
}

} // namespace
