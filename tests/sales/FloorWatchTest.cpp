/*
 * Tests WatchFloorTables. It reads every table, moves in-use tables past the time limit to timed
 * out and timed-out tables back within it to in use, stores those changes, and returns the rows.
 * The fixture sets a table's status and start time relative to a fixed now, finds a returned row
 * by table number, and reads the stored status back. The tests cover two rounds in a row, a stored
 * write refused by a trigger, and a closed connection.
 */
#include "sales/FloorWatch.h"

#include "FloorDatabase.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DateTimeText.h"
#include "sales/TableStatus.h"
#include "support/FloorRows.h"
#include "support/QtPrinting.h"
#include "support/StandardErrorCapture.h"
#include "support/TempRunFolder.h"

#include <gtest/gtest.h>

namespace {

// A fixed now makes each start time an exact whole number of minutes back.
const QDateTime now(QDate(2024, 5, 6), QTime(12, 30, 0));
// The limit is in minutes.
constexpr double twoHours = 120;

class FloorWatchTest : public FloorDatabaseTest
{
protected:
    // Storing now minus minutesAgo as text makes the elapsed time exactly minutesAgo minutes.
    void SetTable(int number, const QString &status, int minutesAgo)
    {
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ?, 时间 = ? WHERE 桌号 = ?"),
             {status, DateTimeText(now.addSecs(-60 * minutesAgo)), number});
    }

    // Searches the rows by their number text. A miss records a non-fatal failure and returns
    // nullptr, so the caller has to check the result before using it.
    const FloorTable *Table(const FloorTables &floor, const QString &number)
    {
        for (const FloorTable &table : floor.tables) {
            if (table.number == number)
                return &table;
        }
        ADD_FAILURE() << "no table " << number.toStdString();
        return nullptr;
    }

    QString Stored(int number)
    {
        return Value(QStringLiteral("SELECT 状态 FROM 桌台 WHERE 桌号 = ?"), {number});
    }
};

TEST_F(FloorWatchTest, writes_the_changed_statuses_and_returns_the_rows_as_stored)
{
    // At 121 minutes the table is over the limit of 120, but it was read as in use, so it is not
    // in this round's timedOut list.
    SetTable(1, TableInUse, 121); // past the limit: timed out now, named next time
    SetTable(2, TableTimedOut, 200); // still past it: named
    SetTable(3, TableTimedOut, 30); // back within it: in use again
    // Exactly 120 minutes is not past the limit, so only an elapsed time above it times a table
    // out.
    SetTable(4, TableInUse, 120); // exactly at the limit: unchanged
    SetTable(5, TableReserved, 500);

    const FloorTables floor = WatchFloorTables(db, now, twoHours);

    ASSERT_TRUE(floor.read);
    // Only table 2 was read as timed out, so it is the only one named.
    EXPECT_EQ(floor.timedOut, QStringList{QStringLiteral("2")});
    // For each table, the status read, the status after the watch, and its picture. The pictures
    // follow the status after the watch: 0 for vacant, 1 for in use, 2 for timed out and 3 for
    // reserved.
    const struct
    {
        int number;
        QString read, after;
        int picture;
    } rows[] = {
        {1, TableInUse, TableTimedOut, 2},    {2, TableTimedOut, TableTimedOut, 2},
        {3, TableTimedOut, TableInUse, 1},    {4, TableInUse, TableInUse, 1},
        {5, TableReserved, TableReserved, 3}, {6, TableVacant, TableVacant, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.number);
        const FloorTable *table = Table(floor, QString::number(row.number));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->readStatus, row.read);
        EXPECT_EQ(table->status, row.after);
        EXPECT_EQ(table->picture, row.picture);
        // The stored status matches the returned one, which shows that the change was written.
        EXPECT_EQ(Stored(row.number), row.after);
    }
    // Watched again, nothing changes: the same rows, and table 1 is named now.
    const FloorTables again = WatchFloorTables(db, now, twoHours);
    ASSERT_TRUE(again.read);
    EXPECT_EQ(again.timedOut, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_EQ(again.tables.size(), floor.tables.size());
    for (int row = 0; row < again.tables.size(); ++row) {
        // Each status read in the second round equals the status the first round returned, so
        // nothing changes the second time.
        EXPECT_EQ(again.tables[row].readStatus, floor.tables[row].status);
        EXPECT_EQ(again.tables[row].status, floor.tables[row].status);
        EXPECT_EQ(again.tables[row].picture, floor.tables[row].picture);
        EXPECT_EQ(again.tables[row].start, floor.tables[row].start);
    }
    // Rows come in key order, the same order as ReadFloorTables.
    const FloorTables read = ReadFloorTables(db);
    ASSERT_EQ(read.tables.size(), floor.tables.size());
    for (int row = 0; row < read.tables.size(); ++row) {
        EXPECT_EQ(read.tables[row].id, floor.tables[row].id);
        EXPECT_EQ(read.tables[row].status, floor.tables[row].status);
    }
}

TEST_F(FloorWatchTest, failed_writes_leave_every_status_as_stored_and_are_logged)
{
    SetTable(1, TableInUse, 121);
    SetTable(3, TableTimedOut, 30);
    // The trigger refuses only the update for table 3. Table 1's earlier change must then be
    // rolled back with it, which shows that the writes share one transaction.
    Exec(QStringLiteral("CREATE TRIGGER refuse_second_write BEFORE UPDATE OF 状态 ON 桌台 "
                        "WHEN NEW.桌号 = 3 BEGIN SELECT RAISE(ABORT, 'status write refused'); "
                        "END"));

    StandardErrorCapture standardError;
    const FloorTables floor = WatchFloorTables(db, now, twoHours);
    const QString logged = standardError.Text();

    EXPECT_EQ(Stored(1), TableInUse); // the first write was rolled back with the second
    EXPECT_EQ(Stored(3), TableTimedOut);
    // After a failed write the returned rows carry the stored statuses, not the computed ones.
    EXPECT_EQ(Table(floor, QStringLiteral("1"))->status, TableInUse);
    EXPECT_EQ(Table(floor, QStringLiteral("3"))->status, TableTimedOut);
    EXPECT_TRUE(logged.contains(QStringLiteral("status write refused"))) << logged.toStdString();
}

TEST_F(FloorWatchTest, a_closed_connection_reads_nothing)
{
    // With the connection closed, read is false and no rows come back.
    db.Close();
    const FloorTables floor = WatchFloorTables(db, now, twoHours);
    EXPECT_FALSE(floor.read);
    EXPECT_TRUE(floor.tables.isEmpty());
}

} // namespace
