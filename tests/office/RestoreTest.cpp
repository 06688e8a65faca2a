#include "office/Restore.h"

#include "office/Backup.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/NewDatabase.h"
#include "platform/Clock.h"

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
        SetClockForTests([this] { return now; });
    }
    void TearDown() override
    {
        SetClockForTests({});
        DatabaseConnection::ClosePhysicalFile(live);
    }

    // Adds a member on a connection of its own, as the member window would.
    void AddMember(const QString &card)
    {
        DatabaseConnection db;
        ASSERT_TRUE(db.Connect(live, configuration.databasePassword));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 会员 (卡号) VALUES (?)"), {card}));
    }

    int MemberCount()
    {
        DatabaseConnection db;
        if (!db.Connect(live, configuration.databasePassword))
            return -1;
        Recordset rows;
        rows.Bind(&db);
        return rows.Open(QStringLiteral("会员")) ? rows.RecordCount() : -1;
    }

    QStringList FilesBesideLive() const
    {
        return QFileInfo(live).dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TempRunFolder run;
    QString live;
    QDateTime now{QDate(2024, 3, 5), QTime(9, 7, 0)};
};

TEST_F(Restore, puts_the_back_up_in_place_and_keeps_the_replaced_file_as_a_back_up)
{
    const QString backup = BackupDatabaseFile().filePath;
    // A unit that stays open on the live file, as the main window's do until the restore.
    DatabaseConnection open;
    ASSERT_TRUE(open.Connect(live, configuration.databasePassword));
    AddMember(QStringLiteral("8001"));
    ASSERT_EQ(MemberCount(), 1);
    const QByteArray withMember = ReadAll(live);
    // A journal left over from a crash would be rolled into the restored file.
    ASSERT_TRUE(WriteAll(live + QStringLiteral("-journal"), QByteArray(4096, 'x')));
    now = now.addSecs(60);

    const RestoreResult result = RestoreDatabaseFile(backup);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.error.toStdString();
    EXPECT_FALSE(open.IsOpen());
    EXPECT_EQ(ReadAll(live), ReadAll(backup));
    EXPECT_EQ(result.safetyBackup,
              run.File(QStringLiteral("Table/2024年03月05日09时08分00秒.bak")));
    EXPECT_EQ(ReadAll(result.safetyBackup), withMember);
    EXPECT_EQ(FilesBesideLive(), QStringList{QStringLiteral("data.mdb")});
    EXPECT_EQ(MemberCount(), 0);
}

TEST_F(Restore, refuses_a_file_that_is_not_a_usable_database_and_changes_nothing)
{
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
    EXPECT_FALSE(QFileInfo::exists(BackupFolderPath()));
    EXPECT_EQ(MemberCount(), 1);
}

TEST_F(Restore, no_file_or_a_missing_file_leaves_the_live_file_alone)
{
    AddMember(QStringLiteral("8001"));
    const QByteArray before = ReadAll(live);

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

    EXPECT_EQ(result.outcome, RestoreOutcome::Failed);
    EXPECT_EQ(ReadAll(live), before);
    EXPECT_EQ(FilesBesideLive(), QStringList{QStringLiteral("data.mdb")});
}

TEST_F(Restore, a_missing_live_file_is_restored_without_a_safety_copy)
{
    const QString backup = BackupDatabaseFile().filePath;
    DatabaseConnection::ClosePhysicalFile(live);
    ASSERT_TRUE(QFile::remove(live));

    const RestoreResult result = RestoreDatabaseFile(backup);

    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.error.toStdString();
    EXPECT_TRUE(result.safetyBackup.isEmpty());
    EXPECT_EQ(ReadAll(live), ReadAll(backup));
}

} // namespace
