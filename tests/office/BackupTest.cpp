/*
 * Tests BackupDatabaseFile, which copies the database file into a Table folder of the run folder,
 * under a name made from the clock's time. The fixture creates a database in a temporary run
 * folder and pins the clock to the member now, so a test moves time by changing it. TearDown
 * restores the real clock and releases the database file. The tests check names, byte-for-byte
 * copies, owner-only modes on folder and copy, a Table that is a link, and that a failed back-up
 * reports why and leaves no file.
 */
#include "office/Backup.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "platform/Clock.h"

#include "support/QtPrinting.h"
#include "support/TempRunFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

namespace {

// Empty on any open failure, so a missing file reads the same as an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps permission and special bits without the file-type bits, or gives 0 when stat fails, so a
// missing path never matches 0700 or 0600.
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
        // The lambda reads now on each call, so changing now within a test moves the clock the
        // back-up sees.
        SetClockForTests([this] { return now; });
    }
    void TearDown() override
    {
        SetClockForTests({});
        DatabaseConnection::ClosePhysicalFile(databasePath);
    }

    QStringList BackupNames() const
    {
        // Files only, sorted by name. '-' sorts before '.', so "…00秒-2.bak" lists before
        // "…00秒.bak".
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
    // The name comes from the pinned clock, 2024-03-05 09:07:00.
    const QString expected = run.File(QStringLiteral("Table/2024年03月05日09时07分00秒.bak"));
    EXPECT_EQ(result.filePath, expected);
    EXPECT_EQ(BackupNames(), QStringList{QStringLiteral("2024年03月05日09时07分00秒.bak")});
    // Same bytes as the live file, and not empty, so two failed reads cannot pass as equal.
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
    // Changes the database after the first back-up, so later copies must differ from it.
    // Connection and file are closed before the next copies are taken.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 奖品 (奖品名称) VALUES ('伞')")));
    db.Close();
    DatabaseConnection::ClosePhysicalFile(databasePath);
    const QByteArray before = ReadAll(first);

    const BackupResult second = BackupDatabaseFile();
    const BackupResult third = BackupDatabaseFile();
    // One second later the plain name is free again, so no suffix is added.
    now = now.addSecs(1);
    const BackupResult nextSecond = BackupDatabaseFile();

    ASSERT_TRUE(second.succeeded && third.succeeded && nextSecond.succeeded);
    // The two further back-ups in the same second get -2 and -3 instead of replacing the first,
    // which keeps its old bytes.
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

    // The folder was loosened to 0755 above; the back-up tightens it and leaves the older file in
    // place, giving two files.
    EXPECT_EQ(Mode(run.File(QStringLiteral("Table"))), 0700u);
    EXPECT_EQ(ReadAll(run.File(QStringLiteral("Table/旧的.bak"))), QByteArray("old"));
    EXPECT_EQ(BackupNames().size(), 2);
}

TEST_F(Backup, a_missing_database_file_fails_and_leaves_no_file)
{
    DatabaseConnection::ClosePhysicalFile(databasePath);
    // With the file gone there is nothing to copy, and the Table folder must end up empty.
    ASSERT_TRUE(QFile::remove(databasePath));

    const BackupResult result = BackupDatabaseFile();

    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(BackupNames().isEmpty());
}

TEST_F(Backup, table_may_be_a_link_to_an_own_folder_on_another_disk)
{
    // Memory-backed, so another file system than the run folder's where the machine has one.
    QTemporaryDir elsewhere(QDir(QStringLiteral("/dev/shm")).exists()
                                ? QStringLiteral("/dev/shm/buffet-backups-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/buffet-backups-XXXXXX"));
    ASSERT_TRUE(elsewhere.isValid());
    // Table is a link to a folder elsewhere. The copy lands in the target, while the reported path
    // still runs through the link.
    ASSERT_TRUE(QFile::link(elsewhere.path(), run.File(QStringLiteral("Table"))));

    const BackupResult result = BackupDatabaseFile();

    ASSERT_TRUE(result.succeeded) << result.error.toStdString();
    const QString name = QStringLiteral("2024年03月05日09时07分00秒.bak");
    EXPECT_EQ(result.filePath, run.File(QStringLiteral("Table/") + name));
    EXPECT_EQ(ReadAll(elsewhere.filePath(name)), ReadAll(databasePath));
    // Nothing else is left there, no temporary file either.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    EXPECT_EQ(Mode(elsewhere.path()), 0700u);
    EXPECT_TRUE(QFileInfo(run.File(QStringLiteral("Table"))).isSymLink());
}

TEST_F(Backup, a_back_up_that_cannot_be_written_says_why_and_leaves_no_file)
{
    const QString table = run.File(QStringLiteral("Table"));
    QTemporaryDir others;
    ASSERT_TRUE(others.isValid());
    // Only root can give the folder another owner, so the last case can be set up only as root.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // Hands the folder to an owner id other than root's, so it is not this process's own.
        ASSERT_EQ(::chown(QFile::encodeName(others.path()).constData(), 65534, 65534), 0);
    }
    // Each case puts something at Table that is not a folder this account may use. When make
    // returns false the case cannot be set up and is skipped.
    const struct
    {
        const char *what;
        std::function<bool()> make;
        FileFault fault;
    } cases[] = {
        {"a file where the folder belongs",
         [&] {
             QFile blocker(table);
             return blocker.open(QIODevice::WriteOnly);
         },
         FileFault::NoFolder},
        {"a link that leads nowhere",
         [&] { return QFile::link(run.File(QStringLiteral("gone")), table); }, FileFault::NoFolder},
        {"a link to a file", [&] { return QFile::link(databasePath, table); }, FileFault::NoFolder},
        // Without root, every folder this test can make is its own.
        {"a link to another account's folder",
         [&] { return asRoot && QFile::link(others.path(), table); }, FileFault::NoRight},
    };
    const QByteArray before = ReadAll(databasePath);
    for (const auto &[what, make, fault] : cases) {
        SCOPED_TRACE(what);
        // Clears the previous case's file or link; removing a link leaves its target.
        QFile::remove(table);
        if (!make())
            continue;
        const BackupResult result = BackupDatabaseFile();
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(result.fault, fault);
        EXPECT_FALSE(result.error.isEmpty());
        // The database is unchanged and nothing lands in the other account's folder.
        EXPECT_EQ(ReadAll(databasePath), before);
        EXPECT_TRUE(QDir(others.path()).isEmpty());
    }
}

} // namespace
