#include "office/Backup.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "platform/Clock.h"

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned Mode(const QString &path)
{
    struct stat state
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &state) == 0 ? state.st_mode & 07777 : 0;
}

class Backup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        databasePath = run.CreateDatabase();
        SetClockForTests([this] { return now; });
    }
    void TearDown() override
    {
        SetClockForTests({});
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    QStringList BackupNames() const
    {
        return QDir(BackupFolderPath()).entryList(QDir::Files, QDir::Name);
    }

    TempRunFolder run;
    QString databasePath;
    QDateTime now{QDate(2024, 3, 5), QTime(9, 7, 0)};
};

TEST_F(Backup, first_back_up_creates_an_owner_only_table_folder_and_a_byte_copy)
{
    ASSERT_FALSE(QFileInfo::exists(run.File(QStringLiteral("Table"))));
    // The connections stay open while the file is copied.
    DatabaseConnection open;
    ASSERT_TRUE(open.Connect(databasePath, configuration.databasePassword));

    const BackupResult result = BackupDatabaseFile();

    ASSERT_TRUE(result.succeeded) << result.error.toStdString();
    const QString expected = run.File(QStringLiteral("Table/2024年03月05日09时07分00秒.bak"));
    EXPECT_EQ(result.filePath, expected);
    EXPECT_EQ(BackupNames(), QStringList{QStringLiteral("2024年03月05日09时07分00秒.bak")});
    EXPECT_EQ(ReadAll(expected), ReadAll(databasePath));
    EXPECT_FALSE(ReadAll(expected).isEmpty());
    EXPECT_EQ(Mode(run.File(QStringLiteral("Table"))), 0700u);
    EXPECT_EQ(Mode(expected), 0600u);
    // The copy is a database that opens with the same password.
    DatabaseConnection copy;
    EXPECT_TRUE(copy.Connect(expected, configuration.databasePassword));
    copy.Close();
    DatabaseConnection::ClosePhysicalFile(expected);
}

TEST_F(Backup, back_ups_in_the_same_second_never_overwrite_each_other)
{
    const QString first = BackupDatabaseFile().filePath;
    DatabaseConnection db;
    ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 奖品 (奖品名称) VALUES ('伞')")));
    db.Close();
    DatabaseConnection::ClosePhysicalFile(databasePath);
    const QByteArray before = ReadAll(first);

    const BackupResult second = BackupDatabaseFile();
    const BackupResult third = BackupDatabaseFile();
    now = now.addSecs(1);
    const BackupResult nextSecond = BackupDatabaseFile();

    ASSERT_TRUE(second.succeeded && third.succeeded && nextSecond.succeeded);
    EXPECT_EQ(BackupNames(),
              QStringList({"2024年03月05日09时07分00秒-2.bak", "2024年03月05日09时07分00秒-3.bak",
                           "2024年03月05日09时07分00秒.bak", "2024年03月05日09时07分01秒.bak"}));
    EXPECT_EQ(ReadAll(first), before);
    EXPECT_EQ(ReadAll(second.filePath), ReadAll(databasePath));
    EXPECT_NE(ReadAll(second.filePath), before);
}

TEST_F(Backup, an_existing_table_folder_is_made_owner_only_and_kept)
{
    ASSERT_TRUE(QDir().mkpath(run.File(QStringLiteral("Table"))));
    QFile other(run.File(QStringLiteral("Table/旧的.bak")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("old");
    other.close();
    ::chmod(QFile::encodeName(run.File(QStringLiteral("Table"))).constData(), 0755);

    ASSERT_TRUE(BackupDatabaseFile().succeeded);

    EXPECT_EQ(Mode(run.File(QStringLiteral("Table"))), 0700u);
    EXPECT_EQ(ReadAll(run.File(QStringLiteral("Table/旧的.bak"))), QByteArray("old"));
    EXPECT_EQ(BackupNames().size(), 2);
}

TEST_F(Backup, a_missing_database_file_fails_and_leaves_no_file)
{
    DatabaseConnection::ClosePhysicalFile(databasePath);
    ASSERT_TRUE(QFile::remove(databasePath));

    const BackupResult result = BackupDatabaseFile();

    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(BackupNames().isEmpty());
}

TEST_F(Backup, a_table_entry_that_is_no_folder_fails)
{
    QFile blocker(run.File(QStringLiteral("Table")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const BackupResult result = BackupDatabaseFile();

    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(QFileInfo(run.File(QStringLiteral("Table"))).isFile());
}

} // namespace
