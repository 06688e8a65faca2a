/*
 * Tests RestoreDatabaseFile, which replaces the live database file with a chosen back-up after
 * checking it and keeps the replaced file as a safety back-up named from the clock. The fixture
 * creates the live file and sets the clock through now, so the safety file name is known in
 * advance. Every refusal is checked the same way: an outcome with an error text, the live file
 * unchanged byte for byte, no file left beside it, and the member count as before. The later tests
 * build altered copies with ChangedCopy to show which schema differences are refused.
 */
#include "office/Restore.h"

#include "office/Backup.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/NewDatabase.h"
#include "platform/Clock.h"

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// An unreadable or missing file reads as empty bytes.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class Restore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        live = run.CreateDatabase();
        // The lambda reads now through this, so a test moves the clock by assigning to now.
        SetClockForTests([this] { return now; });
    }
    void TearDown() override
    {
        SetClockForTests({});
        // Resets the clock and lets go of the live file.
        DatabaseConnection::ClosePhysicalFile(live);
    }

    // Adds a member on a connection of its own, as the member window would.
    void AddMember(const QString &card)
    {
        // The connection lives only for this call.
        DatabaseConnection db;
        ASSERT_TRUE(db.Connect(live, configuration.databasePassword));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 会员 (卡号) VALUES (?)"), {card}));
    }

    int MemberCount()
    {
        DatabaseConnection db;
        // −1 stands for a live file that cannot be opened or read, so it never equals a real
        // count.
        if (!db.Connect(live, configuration.databasePassword))
            return -1;
        Recordset rows;
        rows.Bind(&db);
        return rows.Open(QStringLiteral("会员")) ? rows.RecordCount() : -1;
    }

    QStringList FilesBesideLive() const
    {
        // Hidden files are listed too, so a left-over journal beside data.mdb would show up.
        return QFileInfo(live).dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TempRunFolder run;
    QString live;
    QDateTime now{QDate(2024, 3, 5), QTime(9, 7, 0)};
};

TEST_F(Restore, puts_the_back_up_in_place_and_keeps_the_replaced_file_as_a_back_up)
{
    // The back-up is taken before the member is added, so it holds no members.
    const QString backup = BackupDatabaseFile().filePath;
    // A unit that stays open on the live file, as the main window's do until the restore.
    DatabaseConnection open;
    // This connection is still open when the restore runs, and the restore must close it.
    ASSERT_TRUE(open.Connect(live, configuration.databasePassword));
    AddMember(QStringLiteral("8001"));
    ASSERT_EQ(MemberCount(), 1);
    const QByteArray withMember = ReadAll(live);
    // A journal left over from a crash would be rolled into the restored file.
    ASSERT_TRUE(WriteAll(live + QStringLiteral("-journal"), QByteArray(4096, 'x')));
    // One minute later, 09:08:00 names the safety back-up.
    now = now.addSecs(60);

    const RestoreResult result = RestoreDatabaseFile(backup);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.error.toStdString();
    EXPECT_FALSE(open.IsOpen());
    EXPECT_EQ(ReadAll(live), ReadAll(backup));
    // The safety copy lies under Table/, is named from the clock, and holds the live file as it
    // was with the member.
    EXPECT_EQ(result.safetyBackup,
              run.File(QStringLiteral("Table/2024年03月05日09时08分00秒.bak")));
    EXPECT_EQ(ReadAll(result.safetyBackup), withMember);
    // The stale journal is gone, and the restored file matches the back-up exactly.
    EXPECT_EQ(FilesBesideLive(), QStringList{QStringLiteral("data.mdb")});
    // The restored back-up has no members.
    EXPECT_EQ(MemberCount(), 0);
}

TEST_F(Restore, refuses_a_file_that_is_not_a_usable_database_and_changes_nothing)
{
    // Each file is unfit in its own way: another password, only a 设置 table, a live copy without
    // its 设置 row, plain text, zero bytes, and the first 1024 bytes of a real file.
    const QString otherPassword = run.File(QStringLiteral("other.bak"));
    ASSERT_TRUE(CreateNewDatabase(otherPassword, QStringLiteral("anotherpassword"),
                                  QStringLiteral("admin"), QStringLiteral("admin123")));
    DatabaseConnection::ClosePhysicalFile(otherPassword);

    const QString noTables = run.File(QStringLiteral("empty.bak"));
    {
        DatabaseConnection db;
        ASSERT_TRUE(db.CreateAndConnect(noTables, configuration.databasePassword));
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE 设置 (编号 INTEGER)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 设置 VALUES (1)")));
    }
    DatabaseConnection::ClosePhysicalFile(noTables);

    const QString noSettingsRow = run.File(QStringLiteral("nosettings.bak"));
    ASSERT_TRUE(QFile::copy(live, noSettingsRow));
    {
        DatabaseConnection db;
        ASSERT_TRUE(db.Connect(noSettingsRow, configuration.databasePassword));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM 设置")));
    }
    DatabaseConnection::ClosePhysicalFile(noSettingsRow);

    const QString text = run.File(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteAll(text, "这不是数据库\n"));
    const QString empty = run.File(QStringLiteral("zero.bak"));
    ASSERT_TRUE(WriteAll(empty, {}));
    const QString truncated = run.File(QStringLiteral("half.bak"));
    ASSERT_TRUE(WriteAll(truncated, ReadAll(live).left(1024)));

    AddMember(QStringLiteral("8001"));
    const QByteArray before = ReadAll(live);
    for (const QString &file : {otherPassword, noTables, noSettingsRow, text, empty, truncated}) {
        const RestoreResult result = RestoreDatabaseFile(file);
        EXPECT_EQ(result.outcome, RestoreOutcome::NotADatabase) << file.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(ReadAll(live), before) << file.toStdString();
        EXPECT_EQ(FilesBesideLive(), QStringList{QStringLiteral("data.mdb")});
    }
    // No refusal created the back-up folder.
    EXPECT_FALSE(QFileInfo::exists(BackupFolderPath()));
    EXPECT_EQ(MemberCount(), 1);
}

TEST_F(Restore, no_file_or_a_missing_file_leaves_the_live_file_alone)
{
    AddMember(QStringLiteral("8001"));
    const QByteArray before = ReadAll(live);

    // An empty path means no choice was made, while a path to a missing file is a failure with an
    // error text rather than NotADatabase.
    EXPECT_EQ(RestoreDatabaseFile(QString()).outcome, RestoreOutcome::NoFileChosen);
    const RestoreResult missing = RestoreDatabaseFile(run.File(QStringLiteral("Table/无.bak")));
    EXPECT_EQ(missing.outcome, RestoreOutcome::Failed);
    EXPECT_FALSE(missing.error.isEmpty());

    EXPECT_EQ(ReadAll(live), before);
    EXPECT_EQ(FilesBesideLive(), QStringList{QStringLiteral("data.mdb")});
    EXPECT_EQ(MemberCount(), 1);
}

TEST_F(Restore, a_live_file_that_cannot_be_kept_is_not_replaced)
{
    const QString backup = BackupDatabaseFile().filePath;
    AddMember(QStringLiteral("8001"));
    const QByteArray before = ReadAll(live);
    // The back-up folder is taken by a file, so the safety copy cannot be made.
    ASSERT_TRUE(QFile::rename(backup, run.File(QStringLiteral("saved.bak"))));
    ASSERT_TRUE(QDir(BackupFolderPath()).removeRecursively());
    ASSERT_TRUE(WriteAll(BackupFolderPath(), "x"));

    const RestoreResult result = RestoreDatabaseFile(run.File(QStringLiteral("saved.bak")));

    // Without a safety copy the restore fails and the live file stays as it was.
    EXPECT_EQ(result.outcome, RestoreOutcome::Failed);
    EXPECT_EQ(ReadAll(live), before);
    EXPECT_EQ(FilesBesideLive(), QStringList{QStringLiteral("data.mdb")});
}

TEST_F(Restore, a_missing_live_file_is_restored_without_a_safety_copy)
{
    const QString backup = BackupDatabaseFile().filePath;
    // The live file is released and deleted, so there is nothing to keep.
    DatabaseConnection::ClosePhysicalFile(live);
    ASSERT_TRUE(QFile::remove(live));

    const RestoreResult result = RestoreDatabaseFile(backup);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.error.toStdString();
    // With no live file, the safety back-up path is empty.
    EXPECT_TRUE(result.safetyBackup.isEmpty());
    EXPECT_EQ(ReadAll(live), ReadAll(backup));
}

// A copy of the live file changed by the given statements.
QString ChangedCopy(const QString &live, const QString &name, const QStringList &statements)
{
    // The copy goes in the parent of the live file's folder, so FilesBesideLive never sees it.
    const QString path = QFileInfo(live).dir().filePath(QStringLiteral("../") + name);
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(live, path));
    {
        DatabaseConnection db;
        EXPECT_TRUE(db.Connect(path, configuration.databasePassword));
        for (const QString &statement : statements)
            EXPECT_TRUE(db.Execute(statement)) << db.LastError().toStdString();
    }
    // The inner scope has already closed the connection before the file is released.
    DatabaseConnection::ClosePhysicalFile(path);
    return path;
}

TEST_F(Restore, refuses_what_is_no_regular_file_or_no_database_of_this_version_at_once)
{
    const QString fifo = run.File(QStringLiteral("pipe.bak"));
    // A named pipe is not a regular file, and reading it would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Two gigabytes of nothing: its first page is no database.
    const QString large = run.File(QStringLiteral("large.bak"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 2 << 30 bytes is 2 GiB of zeros.
        ASSERT_TRUE(file.resize(qint64(2) << 30));
    }
    const QString trigger = QStringLiteral(
        "CREATE TRIGGER 积分 AFTER INSERT ON 账单 BEGIN UPDATE 会员 SET 消费积分 = 消费积分 + "
        "1000; END");
    // 商品 is recreated with only two of its columns.
    const QString missingColumns = ChangedCopy(
        live, QStringLiteral("columns.bak"),
        {QStringLiteral("DROP TABLE 商品"),
         QStringLiteral("CREATE TABLE 商品 (编号 INTEGER PRIMARY KEY, 商品名称 TEXT)")});
    // A trigger the program does not make.
    const QString extraTrigger = ChangedCopy(live, QStringLiteral("trigger.bak"), {trigger});
    // A trigger under the name of one the program makes, doing something else.
    const QString falseTrigger
        = ChangedCopy(live, QStringLiteral("sametrigger.bak"),
                      {QStringLiteral("DROP TRIGGER 会员_数值_修改"),
                       QStringLiteral("CREATE TRIGGER 会员_数值_修改 AFTER UPDATE ON 会员 BEGIN "
                                      "DELETE FROM 奖品; END")});
    // A view and a unique index are further schema objects beyond the program's own.
    const QString view = ChangedCopy(live, QStringLiteral("view.bak"),
                                     {QStringLiteral("CREATE VIEW 视图 AS SELECT * FROM 会员")});
    const QString uniqueIndex
        = ChangedCopy(live, QStringLiteral("unique.bak"),
                      {QStringLiteral("CREATE UNIQUE INDEX 姓名唯一 ON 会员 (姓名)")});

    AddMember(QStringLiteral("8001"));
    const QByteArray before = ReadAll(live);
    // A FIFO, a device, a directory, a 2 GiB file of zeros and each altered copy are all refused
    // as NotADatabase.
    const struct
    {
        QString file;
        RestoreOutcome outcome;
    } cases[] = {
        {fifo, RestoreOutcome::NotADatabase},
        {QStringLiteral("/dev/zero"), RestoreOutcome::NotADatabase},
        {run.Path(), RestoreOutcome::NotADatabase},
        {large, RestoreOutcome::NotADatabase},
        {missingColumns, RestoreOutcome::NotADatabase},
        {extraTrigger, RestoreOutcome::NotADatabase},
        {falseTrigger, RestoreOutcome::NotADatabase},
        {view, RestoreOutcome::NotADatabase},
        {uniqueIndex, RestoreOutcome::NotADatabase},
    };
    for (const auto &[file, outcome] : cases) {
        SCOPED_TRACE(file.toStdString());
        // The time of each refusal is printed, not checked.
        QElapsedTimer timer;
        timer.start();
        const RestoreResult result = RestoreDatabaseFile(file);
        std::printf("refused in %lld ms: %s\n", timer.elapsed(), qPrintable(result.error));
        EXPECT_EQ(result.outcome, outcome);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(ReadAll(live), before);
        EXPECT_EQ(FilesBesideLive(), QStringList{QStringLiteral("data.mdb")});
    }
    // No refusal created the back-up folder.
    EXPECT_FALSE(QFileInfo::exists(BackupFolderPath()));
    EXPECT_EQ(MemberCount(), 1);
}

TEST_F(Restore, accepts_a_back_up_with_indexes_of_its_own)
{
    // Two ordinary indexes, unlike the unique index refused above, plus a member 8002 carried in
    // the back-up.
    const QString indexed = ChangedCopy(
        live, QStringLiteral("indexed.bak"),
        {QStringLiteral("CREATE INDEX IF NOT EXISTS 索引_账单_流水编号 ON 账单 (流水编号)"),
         QStringLiteral("CREATE INDEX 任意索引 ON 会员 (卡号, 姓名)"),
         QStringLiteral("INSERT INTO 会员 (卡号) VALUES ('8002')")});

    const RestoreResult result = RestoreDatabaseFile(indexed);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.error.toStdString();
    EXPECT_EQ(ReadAll(live), ReadAll(indexed));
    // The live file held no members, so the one member now is 8002 from the back-up.
    EXPECT_EQ(MemberCount(), 1);
}

} // namespace
