/*
 * Tests of how a run folder is prepared at start-up, in two steps: PrepareRunFolder either refuses
 * with one error message box or returns true, and LoginWindow::RunDatabasePreparation then builds
 * or keeps the database and returns the text the sign-in window shows. Each test works in its own
 * TempRunFolder, and ScriptedDialogs records the message boxes. The tests check the folder's
 * contents, the exact bytes of setup.ini and update/Version.ini, and whether the database opens
 * with the key in setup.ini. Tests on a full or read-only disk mount a SmallFileSystem over the
 * run folder and are skipped where it cannot be mounted.
 */
#include "support/PlantedLink.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallFileSystem.h"
#include "support/StandardErrorCapture.h"
#include "support/TempRunFolder.h"

#include "app/FirstStart.h"
#include "app/SetupIni.h"
#include "data/Configuration.h"
#include "data/Database.h"
#include "data/NewDatabase.h"
#include "frontofhouse/LoginWindow.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A run folder holding a setup.ini of an earlier start (and nothing else).
class FirstStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Encoded as GBK with CRLF line ends, which PrepareRunFolder accepts; the same keys in
        // UTF-8 are refused with a message naming GBK. The bytes are kept so that a test can check
        // that the file is left unchanged, byte for byte.
        setupBytes = ToGbk(QStringLiteral("[配置]\r\n数据库文件=\\Data\\data.mdb\r\n"
                                          "数据库密码=key-of-setup-ini\r\n记住密码密钥=k\r\n"
                                          "更新服务器=\r\n默认账号=老板\r\n默认密码=开门123\r\n"
                                          "产品网址=https://www.example.com/\r\n"));
        // Written before every fixture test, so each one starts with an earlier start's setup.ini
        // and with no database or version file.
        QFile file(SetupIniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(setupBytes);
    }

    // Sorted paths relative to the run folder, for files and folders alike, hidden ones and those
    // in subfolders included. A leftover such as Data/data.mdb.part is therefore seen, and
    // comparisons do not depend on the order in which the iterator walks the folder.
    QStringList Contents() const
    {
        QStringList names;
        QDirIterator it(run.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(run.Path()).relativeFilePath(it.next());
        names.sort();
        return names;
    }

    TempRunFolder run;
    ScriptedDialogs dialogs;
    QByteArray setupBytes;
};

} // namespace

// A new run folder: the sign-in window shows with nothing written but the version file; its
// worker then writes setup.ini with the keys in use and the database that opens with them.
TEST(FirstStart, a_new_run_folder_gets_setup_ini_and_its_database_from_the_worker)
{
    TempRunFolder run;
    ScriptedDialogs dialogs;
    const QString database = run.File(QStringLiteral("Data/data.mdb"));

    // On a new folder PrepareRunFolder leaves setup.ini and the database to the worker, yet
    // configuration.databasePassword already holds a key.
    ASSERT_TRUE(PrepareRunFolder());
    EXPECT_FALSE(QFileInfo::exists(SetupIniPath()));
    EXPECT_FALSE(QFileInfo::exists(database));
    EXPECT_FALSE(NewDatabaseBegun(database));
    // Taken before the worker runs, so the test can check that the worker writes this same key to
    // setup.ini and that the database opens with it.
    const QString key = configuration.databasePassword;
    ASSERT_FALSE(key.isEmpty());

    LoginWindow::RunDatabasePreparation();
    EXPECT_EQ(ReadIniValue(SetupIniPath(), QStringLiteral("配置"), QStringLiteral("数据库密码")),
              key);
    // Once the worker finishes, the mark of a build in progress is gone.
    EXPECT_FALSE(NewDatabaseBegun(database));
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(database, key));
    Recordset accounts;
    accounts.Bind(&connection);
    ASSERT_TRUE(accounts.Open(QStringLiteral("SELECT * FROM 登陆表 WHERE 用户姓名 = ?"),
                              {configuration.defaultAccount}));
    EXPECT_EQ(accounts.RecordCount(), 1);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// update/Version.ini: written whole when missing or left without its version (a file cut short
// as it was written), kept when it holds a version, such as one an update wrote.
TEST_F(FirstStartTest, the_version_file_is_written_when_missing_or_without_its_version)
{
    // The version a first start writes. A file that already holds a version, such as 1.7 here,
    // must come back unchanged.
    const QByteArray written = ToGbk(QStringLiteral("[版本号]\r\n版本号=1.6\r\n"));
    const QByteArray updated = ToGbk(QStringLiteral("[版本号]\r\n版本号=1.7\r\n"));
    const struct
    {
        const char *name;
        std::optional<QByteArray> before;
        QByteArray after;
    } cases[] = {
        {"missing", std::nullopt, written},
        {"empty", QByteArray(), written},
        {"section alone", ToGbk(QStringLiteral("[版本号]\r\n")), written},
        {"another version", updated, updated},
    };
    const QString path = run.File(QStringLiteral("update/Version.ini"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so that the missing case finds no folder and every case starts
        // from the same state.
        QDir(run.File(QStringLiteral("update"))).removeRecursively();
        if (c.before) {
            QDir().mkpath(run.File(QStringLiteral("update")));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.before);
        }
        WriteVersionIniWhenMissing();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.after);
    }
}

TEST_F(FirstStartTest, a_missing_database_is_not_replaced_when_setup_ini_existed)
{
    ASSERT_TRUE(PrepareRunFolder());
    // The sign-in window makes the new database on its worker; here it is made at once.
    LoginWindow::RunDatabasePreparation();
    // With setup.ini present and no database, the start goes no further: not even
    // update/Version.ini is written.
    EXPECT_EQ(Contents(), QStringList{QStringLiteral("setup.ini")});
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << "the sign-in window reports it";
}

TEST_F(FirstStartTest, a_first_start_cut_short_is_finished_with_the_key_of_setup_ini)
{
    const QString database = run.File(QStringLiteral("Data/data.mdb"));
    // Leaves the mark that NewDatabaseBegun reads, as a first start stopped during its build
    // would.
    ASSERT_TRUE(BeginNewDatabase(database));
    // What a build cut short may have left: a part of the file and its journal.
    for (const char *leftover : {"Data/data.mdb.part", "Data/data.mdb.part-journal"}) {
        QFile file(run.File(QString::fromUtf8(leftover)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a database");
    }

    ASSERT_TRUE(PrepareRunFolder());
    // The sign-in window makes the new database on its worker; here it is made at once.
    LoginWindow::RunDatabasePreparation();

    // The .part leftovers are gone, and the build has been finished with the key from the
    // fixture's setup.ini rather than with a new key.
    EXPECT_EQ(Contents(),
              QStringList({QStringLiteral("Data"), QStringLiteral("Data/data.mdb"),
                           QStringLiteral("setup.ini"), QStringLiteral("update"),
                           QStringLiteral("update/Version.ini")}));
    DatabaseConnection connection;
    ASSERT_TRUE(connection.Connect(database, QStringLiteral("key-of-setup-ini")));
    Recordset accounts;
    accounts.Bind(&connection);
    ASSERT_TRUE(accounts.Open(QStringLiteral("SELECT * FROM 登陆表 WHERE 用户姓名 = ?"),
                              {QStringLiteral("老板")}));
    EXPECT_EQ(accounts.RecordCount(), 1);
}

TEST_F(FirstStartTest, a_whole_database_drops_the_mark_of_a_cut_short_start_and_is_kept)
{
    // CreateDatabase returns the path of a complete database; its bytes are read before anything
    // else so they can be compared afterwards.
    const QString database = run.CreateDatabase();
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(BeginNewDatabase(database));
    // Group and other may read the file here, so the later check shows that the start takes those
    // bits away.
    ASSERT_TRUE(QFile::setPermissions(
        database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    ASSERT_TRUE(PrepareRunFolder());
    // The sign-in window makes the new database on its worker; here it is made at once.
    LoginWindow::RunDatabasePreparation();

    EXPECT_FALSE(NewDatabaseBegun(database));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QFile::permissions(database) & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "an older installation's database is made private too";
}

TEST_F(FirstStartTest, a_refused_setup_ini_ends_the_start_with_its_reason)
{
    QFile file(SetupIniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The right keys, but encoded as UTF-8 instead of GBK.
    const QByteArray utf8 = QStringLiteral("[配置]\r\n数据库密码=abc\r\n").toUtf8();
    file.write(utf8);
    file.close();

    EXPECT_FALSE(PrepareRunFolder());
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Error);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral("GBK")));
    // The refusal writes nothing else into the folder.
    EXPECT_EQ(Contents(), QStringList{QStringLiteral("setup.ini")});
}

namespace {

// Empty when the file cannot be opened, so a missing file compares equal to an empty one.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. An ASSERT that fails inside this void helper returns only from
// the helper, and the test goes on.
void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// A setup.ini that lacks a key on a full disk: the file stays whole, the start ends and says
// why; once there is room, the key is added and the database's key kept.
TEST_F(FirstStartTest, a_key_that_cannot_be_added_on_a_full_disk_ends_the_start_and_keeps_the_file)
{
    // The fixture's file without the product address key, so PrepareRunFolder has a key to add.
    setupBytes = ToGbk(QStringLiteral("[配置]\r\n数据库文件=\\Data\\data.mdb\r\n"
                                      "数据库密码=key-of-setup-ini\r\n记住密码密钥=k\r\n"
                                      "更新服务器=\r\n默认账号=老板\r\n默认密码=开门123\r\n"));
    WriteFileBytes(SetupIniPath(), setupBytes);
    // A database is present, so the start may not write a new key in place of the one in
    // setup.ini.
    run.CreateDatabase();
    SmallFileSystem small(run.Path());
    if (!small.Mounted())
        GTEST_SKIP() << small.Why().toStdString();
    // The disk is filled after the files are written, so the only write left to fail is the one
    // that adds the key.
    ASSERT_TRUE(small.Fill());

    // Captures standard error, where the system's own reason for the failure is logged.
    StandardErrorCapture errors;
    EXPECT_FALSE(PrepareRunFolder());
    EXPECT_EQ(FileBytes(SetupIniPath()), setupBytes);
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList{QStringLiteral("磁盘空间不足，无法保存 setup.ini")});
    EXPECT_TRUE(errors.Text().contains(QStringLiteral("No space left on device")))
        << errors.Text().toStdString();

    small.Free();
    // Cleared so that the next check sees only the messages of the second start.
    dialogs.ClearMessages();
    // Once there is room, the same start succeeds: the key is added, and the database key in the
    // file is kept.
    ASSERT_TRUE(PrepareRunFolder());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(ReadIniValue(SetupIniPath(), QStringLiteral("配置"), QStringLiteral("产品网址")),
              QStringLiteral("https://www.example.com/"));
    EXPECT_EQ(ReadIniValue(SetupIniPath(), QStringLiteral("配置"), QStringLiteral("数据库密码")),
              QStringLiteral("key-of-setup-ini"));
}

TEST_F(FirstStartTest, the_version_file_that_cannot_be_completed_on_a_full_disk_is_kept_whole)
{
    const QString path = run.File(QStringLiteral("update/Version.ini"));
    // Only a section header, the form the version test showed is rewritten whole when there is
    // room.
    const QByteArray before = ToGbk(QStringLiteral("[版本号]\r\n"));
    WriteFileBytes(path, before);
    run.CreateDatabase();
    SmallFileSystem small(run.Path());
    if (!small.Mounted())
        GTEST_SKIP() << small.Why().toStdString();
    ASSERT_TRUE(small.Fill());

    StandardErrorCapture errors;
    // A version file that cannot be written shows a message but does not stop the start.
    EXPECT_TRUE(PrepareRunFolder()) << "the program runs without it";
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList{QStringLiteral("磁盘空间不足，无法保存 update/Version.ini")});
    EXPECT_TRUE(errors.Text().contains(QStringLiteral("No space left on device")))
        << errors.Text().toStdString();
}

TEST_F(FirstStartTest, a_link_at_the_version_file_is_replaced_and_its_target_left_alone)
{
    run.CreateDatabase();
    // The link's parent folder must exist before the link can be planted.
    QDir().mkpath(run.File(QStringLiteral("update")));
    PlantedLink link(run.File(QStringLiteral("update/Version.ini")));
    // The start writes a file of its own where the link was; ExpectReplaced checks that, and the
    // read below shows that the written version is 1.6.
    ASSERT_TRUE(PrepareRunFolder());
    link.ExpectReplaced();
    EXPECT_EQ(ReadIniValue(run.File(QStringLiteral("update/Version.ini")), QStringLiteral("版本号"),
                           QStringLiteral("版本号")),
              QStringLiteral("1.6"));
}

// Beside an existing database, a setup.ini without the database's key is refused: a new key
// would be the only one written and would not open the file.
TEST_F(FirstStartTest, setup_ini_without_the_database_key_beside_a_database_is_refused)
{
    run.CreateDatabase();
    const struct
    {
        const char *name;
        std::optional<QByteArray> setup;
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"without its key",
         ToGbk(QStringLiteral("[配置]\r\n数据库文件=\\Data\\data.mdb\r\n"
                              "记住密码密钥=k\r\n"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so the missing case has no setup.ini at all.
        QFile::remove(SetupIniPath());
        if (c.setup)
            WriteFileBytes(SetupIniPath(), *c.setup);
        // Taken after the case's file is written, so the check below shows that the refusal adds
        // and removes nothing.
        const QStringList before = Contents();
        dialogs.ClearMessages();

        EXPECT_FALSE(PrepareRunFolder());
        ASSERT_EQ(dialogs.Messages().size(), 1);
        EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Error);
        // The message begins with the file's name.
        EXPECT_TRUE(dialogs.Messages()[0].text.startsWith(QStringLiteral("setup.ini")))
            << dialogs.Messages()[0].text.toStdString();
        EXPECT_EQ(Contents(), before);
        if (c.setup) {
            EXPECT_EQ(FileBytes(SetupIniPath()), *c.setup);
        }
    }
}

// A first start that cannot write setup.ini says what is wrong with the folder; nothing is
// built, and a later start begins anew.
TEST(FirstStart, a_first_start_on_a_full_or_read_only_folder_says_so)
{
    const struct
    {
        const char *name;
        bool full;
        QString message;
    } cases[] = {
        {"full", true, QStringLiteral("磁盘空间不足，无法保存 setup.ini")},
        {"read-only", false, QStringLiteral("无法写入 setup.ini，请检查文件夹权限")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and a new recorder for each case. A GTEST_SKIP inside the loop returns from
        // the whole test, so any later case is skipped as well.
        TempRunFolder run;
        ScriptedDialogs dialogs;
        SmallFileSystem small(run.Path());
        if (!small.Mounted())
            GTEST_SKIP() << small.Why().toStdString();
        ASSERT_TRUE(c.full ? small.Fill() : small.MakeReadOnly());

        // PrepareRunFolder still returns true here; the failure comes back only as the text
        // RunDatabasePreparation returns.
        ASSERT_TRUE(PrepareRunFolder());
        EXPECT_EQ(LoginWindow::RunDatabasePreparation(), c.message);
        EXPECT_FALSE(QFileInfo::exists(SetupIniPath()));
        EXPECT_FALSE(QFileInfo::exists(run.File(QStringLiteral("Data/data.mdb"))));
        EXPECT_TRUE(dialogs.Messages().isEmpty()) << "the sign-in window shows it";
    }
}
