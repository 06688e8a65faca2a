/*
 * Tests InitialiseDatabaseTables against a database seeded with one row in each of six business
 * tables, with the clock fixed so back-up names are known in advance. Each test calls the function
 * once or twice and then checks three things: the six row counts, a text snapshot of the three
 * kept tables (登陆表, 设置, 桌台), and the plain files in the run folder's Table directory. The cases
 * are a full emptying, a refusal while a table is busy, a back-up folder that cannot be made, and
 * a delete that fails partway. SetUp and TearDown set and clear the test clock in pairs.
 */
#include "OfficeDatabaseFixture.h"

#include "office/DatabaseInitialisation.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>

namespace {

// One row in each of the nine tables, tables 1 and 2 in the state the test chooses.
class DatabaseInitialisation : public OfficeDatabaseTest
{
protected:
    void SetUp() override
    {
        OfficeDatabaseTest::SetUp();
        // The fixed time decides the back-up file name: 2024-03-05 09:07:00 gives
        // 2024年03月05日09时07分00秒.bak.
        SetClockForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0)); });
        Exec(QStringLiteral("INSERT INTO 奖品 (奖品名称, 所需积分) VALUES ('杯子', 10)"));
        Exec(
            QStringLiteral("INSERT INTO 兑奖记录 (会员卡号, 奖品ID, 奖品数量) VALUES ('1', 1, 1)"));
        Exec(QStringLiteral("INSERT INTO 会员 (卡号, 姓名) VALUES ('1', '李四')"));
        Exec(QStringLiteral(
            "INSERT INTO 酒水账单 (商品名称, 流水编号) VALUES ('可乐', '2024030001')"));
        Exec(QStringLiteral("INSERT INTO 商品 (商品名称) VALUES ('可乐')"));
        Exec(QStringLiteral("INSERT INTO 账单 (桌号, 流水编号) VALUES ('1', '2024030001')"));
        // The snapshot is taken after seeding, so any later change to a kept table shows up as a
        // mismatch.
        untouched = Snapshot();
    }

    void TearDown() override
    {
        // Replaces the fixed clock with an empty function, undoing the one set in SetUp.
        SetClockForTests({});
        OfficeDatabaseTest::TearDown();
    }

    // Every row of the three tables that stay, as text.
    QStringList Snapshot()
    {
        QStringList rows;
        // Each row becomes its column values joined by '|', so a change to any single field
        // changes the list.
        for (const char *table : {"登陆表", "设置", "桌台"}) {
            Recordset all;
            all.Bind(&db);
            all.Open(QString::fromUtf8(table));
            for (; !all.EndOfData(); all.Next()) {
                QStringList fields;
                for (const QString &column : all.ColumnNames())
                    fields << all.ReadText(column);
                rows << fields.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    // The counts come in a fixed order, so a list of six "0" or "1" strings states the whole
    // outcome.
    QStringList BusinessCounts()
    {
        QStringList counts;
        for (const char *table : {"奖品", "兑奖记录", "会员", "酒水账单", "商品", "账单"})
            counts << QString::number(Count(QString::fromUtf8(table)));
        return counts;
    }

    QStringList Backups() const
    {
        return QDir(run.File(QStringLiteral("Table"))).entryList(QDir::Files);
    }

    QStringList untouched;
};

TEST_F(DatabaseInitialisation, empties_the_six_tables_after_a_backup_and_keeps_the_other_three)
{
    // A table that is 停用, neither in use nor timed out, does not block emptying; the snapshot is
    // retaken so the changed state itself must survive.
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '停用' WHERE 桌号 = 1"));
    untouched = Snapshot();
    EXPECT_EQ(InitialiseDatabaseTables(db), InitialisationResult::Emptied);

    EXPECT_EQ(BusinessCounts(), QStringList({"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Snapshot(), untouched);
    const QString backup = QStringLiteral("2024年03月05日09时07分00秒.bak");
    ASSERT_EQ(Backups(), QStringList({backup}));

    // The back-up is the database as it was, openable with the same key.
    DatabaseConnection copy;
    ASSERT_TRUE(copy.Connect(run.File(QStringLiteral("Table/") + backup),
                             TempRunFolder::TestDatabasePassword()));
    Recordset rows;
    rows.Bind(&copy);
    ASSERT_TRUE(rows.Open(QStringLiteral("SELECT COUNT(*) AS n FROM 会员")));
    EXPECT_EQ(rows.ReadWhole(QStringLiteral("n")), 1);
    rows.Close();
    copy.Close();
    DatabaseConnection::ClosePhysicalFile(run.File(QStringLiteral("Table/") + backup));

    // An empty database empties again without complaint.
    SetClockForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 8, 0)); });
    // Moving the clock one minute on gives the second back-up its own name, 09时08分00秒, so two
    // files remain.
    EXPECT_EQ(InitialiseDatabaseTables(db), InitialisationResult::Emptied);
    EXPECT_EQ(Backups().size(), 2);
}

TEST_F(DatabaseInitialisation, refuses_while_a_table_is_in_use_or_timed_out)
{
    // The second pass overwrites the status set by the first; each pass also expects that no
    // back-up was written, so the refusal comes before any copying.
    for (const char *status : {"使用中", "超时了"}) {
        SCOPED_TRACE(status);
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = ?, 流水编号 = '2024030001' WHERE 桌号 = 2"),
             {QString::fromUtf8(status)});
        EXPECT_EQ(InitialiseDatabaseTables(db), InitialisationResult::TablesInUse);
        EXPECT_EQ(BusinessCounts(), QStringList({"1", "1", "1", "1", "1", "1"}));
        EXPECT_TRUE(Backups().isEmpty());
    }
}

TEST_F(DatabaseInitialisation, empties_nothing_when_the_backup_cannot_be_written)
{
    // A file where the back-up folder belongs.
    QFile blocker(run.File(QStringLiteral("Table")));
    // Opening for writing creates an empty file named Table, so no folder of that name can be
    // created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(InitialiseDatabaseTables(db), InitialisationResult::BackupFailed);
    EXPECT_EQ(BusinessCounts(), QStringList({"1", "1", "1", "1", "1", "1"}));
}

TEST_F(DatabaseInitialisation, a_table_that_cannot_be_emptied_leaves_all_six_as_they_were)
{
    // The fifth of the six fails: the four emptied before it must come back.
    Exec(QStringLiteral("CREATE TRIGGER 不可清空 BEFORE DELETE ON 商品 BEGIN SELECT RAISE(ABORT, "
                        "'locked'); END"));
    EXPECT_EQ(InitialiseDatabaseTables(db), InitialisationResult::Failed);
    EXPECT_EQ(BusinessCounts(), QStringList({"1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(Snapshot(), untouched);
    // The back-up was made before.
    EXPECT_EQ(Backups().size(), 1);
    // Nothing is left open: the connection writes as before.
    Exec(QStringLiteral("INSERT INTO 奖品 (奖品名称) VALUES ('伞')"));
    // 2 because the seeded 杯子 row came back with the rollback, plus the row just inserted.
    EXPECT_EQ(Count(QStringLiteral("奖品")), 2);
}

} // namespace
