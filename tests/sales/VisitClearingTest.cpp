/*
 * Checks ClearVisit, which vacates the table of a visit and writes the given price into the
 * visit's bill. A clear succeeds from in-use, timed-out, reserved or disabled, and the table keeps
 * its key. When the visit has neither a serial nor a bill, the table is cleared and bills are not
 * touched. If the table now holds another serial or no longer exists, the result is TableNotHeld.
 * If the bill belongs to another visit, the result is BillFailed. Both failures leave every table
 * and bill unchanged, and a closed connection gives TableFailed.
 */
#include "FloorDatabase.h"

#include "sales/TableClearing.h"
#include "sales/TableStatus.h"

namespace {

const QString serial = QStringLiteral("2024050001");
const QString start = QStringLiteral("2024年05月06日12时00分00秒");

using VisitClearing = FloorDatabaseTest;

TEST_F(VisitClearing, a_clear_vacates_the_table_in_any_status_and_prices_the_visits_bill)
{
    for (const QString &status : {TableInUse, TableTimedOut, TableReserved, TableDisabled}) {
        SCOPED_TRACE(status.toStdString());
        // Each round starts with no bills, so billId is the only bill that round.
        Exec(QStringLiteral("DELETE FROM 账单"));
        const QString billId
            = PutVisit(5, status, serial, start, QStringLiteral("20"), QStringLiteral("130"));
        const QString tableId = TableIdOf(5);

        EXPECT_EQ(ClearVisit(db, {tableId, serial, billId}, QStringLiteral("110")),
                  CloseVisitResult::Closed);
        EXPECT_EQ(TableOf(5), TableVacant + QStringLiteral("||||"));
        EXPECT_EQ(TableIdOf(5), tableId); // the number stays with its row
        // The bill keeps table 5, its price becomes 110 and its deposit is emptied.
        EXPECT_EQ(BillOf(billId), QStringLiteral("5|110|"));
    }
}

TEST_F(VisitClearing, a_visit_without_a_bill_is_cleared_without_writing_one)
{
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 桌号 = 3"), {TableReserved});
    // This serial-less bill on table 3 has to survive a clear that has no bill of its own.
    Exec(QStringLiteral("INSERT INTO 账单 (桌号, 价格, 流水编号) VALUES ('3', '60', '')"));
    const QStringList bills = Dump(QStringLiteral("账单"));

    // With an empty serial and an empty bill id, the table is vacated and no bill is written.
    EXPECT_EQ(ClearVisit(db, {TableIdOf(3), QString(), QString()}, QStringLiteral("0")),
              CloseVisitResult::Closed);
    EXPECT_EQ(TableOf(3), TableVacant + QStringLiteral("||||"));
    EXPECT_EQ(Dump(QStringLiteral("账单")), bills);
}

TEST_F(VisitClearing, a_visit_that_changed_since_it_was_shown_writes_nothing)
{
    const QString billId
        = PutVisit(5, TableInUse, serial, start, QStringLiteral("20"), QStringLiteral("130"));
    const QString otherBill = PutVisit(6, TableInUse, QStringLiteral("2024050002"), start,
                                       QStringLiteral("10"), QStringLiteral("90"));
    // The snapshot includes both visits, so a stray write to table 6's bill would also show.
    const QStringList before = DumpVisitTables();
    const struct
    {
        const char *what;
        VisitToClose visit;
        CloseVisitResult result;
    } cases[] = {
        {"another visit on the table",
         {TableIdOf(5), QStringLiteral("2024049999"), billId},
         CloseVisitResult::TableNotHeld},
        {"the table gone",
         {QStringLiteral("99999"), serial, billId},
         CloseVisitResult::TableNotHeld},
        {"the bill of another visit",
         {TableIdOf(5), serial, otherBill},
         CloseVisitResult::BillFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClearVisit(db, c.visit, QStringLiteral("110")), c.result);
        // Even for BillFailed the snapshot matches, so the table is not left vacated when the bill
        // write fails.
        EXPECT_EQ(DumpVisitTables(), before);
    }
}

TEST_F(VisitClearing, a_closed_connection_fails_the_table)
{
    DatabaseConnection closed;
    // A closed connection fails at the table step, before any bill is considered.
    EXPECT_EQ(ClearVisit(closed, {TableIdOf(5), serial, QStringLiteral("1")}, QStringLiteral("0")),
              CloseVisitResult::TableFailed);
}

} // namespace
