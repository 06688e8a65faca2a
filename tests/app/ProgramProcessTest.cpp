/*
 * End-to-end tests that start the built program as a child process on a run folder of its own and
 * check what it leaves there. They cover file modes, an encrypted database that opens with the key
 * in setup.ini, the refusal of a second instance, damaged databases, and recovery from starts
 * killed part way. ProgramRun owns a temporary base folder holding a private runtime folder and
 * numbered run folders. Start launches the program offscreen with its message boxes answered
 * automatically, and ErrorText reads their text from standard error. WaitForSignInWindow takes the
 * appearance of Configuration.ini as the sign of a finished start, so tests remove that file
 * before a later start on the same folder.
 */
#include "support/QtPrinting.h"

#include "data/Database.h"
#include "data/NewDatabase.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// One limit, in milliseconds, for starting, waiting for the sign-in window and waiting for an
// ended process.
constexpr int startTimeoutMs = 60000;

// The real program on a run folder of its own, with a private runtime folder (the
// single-instance guard lives there) and message boxes answered on standard error.
class ProgramRun
{
public:
    ProgramRun()
    {
        tmpPath = base.filePath(QStringLiteral("tmp"));
        QDir().mkpath(tmpPath);
        // A runtime folder is its owner's alone, or the program does not use it.
        QFile::setPermissions(
            tmpPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        NewRunFolder();
    }

    // A fresh, empty run folder; the runtime folder stays.
    void NewRunFolder()
    {
        // Numbered run1, run2 and so on. Earlier run folders stay until base is destroyed, while
        // the runtime folder, and with it the single-instance guard, is shared by every start of
        // this ProgramRun.
        runPath = base.filePath(QStringLiteral("run%1").arg(++runFolders));
        QDir().mkpath(runPath);
    }

    std::unique_ptr<QProcess> Start() const
    {
        auto process = std::make_unique<QProcess>();
        // A copy of the test's environment, with the four variables below overridden for the child
        // only.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Both variables point at the private folder. Starts of one ProgramRun therefore meet the
        // same guard, while each other ProgramRun has a base, and so a guard, of its own.
        environment.insert(QStringLiteral("TMPDIR"), tmpPath);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmpPath);
        environment.insert(QStringLiteral("BUFFET_AUTO_ANSWER"), QStringLiteral("1"));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(BUFFET_EXECUTABLE),
                       {QStringLiteral("--run-folder"), runPath});
        // The result is not checked; a program that fails to start shows up later as NotRunning.
        process->waitForStarted(startTimeoutMs);
        return process;
    }

    // Waits until the sign-in window has made Configuration.ini (or the program has ended).
    bool WaitForSignInWindow(QProcess &process) const
    {
        // The wait's own result is dropped: what this method returns is whether the process is
        // still running, not whether the file appeared.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                return QFile::exists(File("Configuration.ini"))
                    || process.state() == QProcess::NotRunning;
            },
            startTimeoutMs));
        return process.state() == QProcess::Running;
    }

    static void Stop(QProcess &process)
    {
        // kill() ends the process at once with no clean shutdown, which is what the killed-start
        // test relies on.
        process.kill();
        process.waitForFinished(startTimeoutMs);
    }

    QString File(const char *relative) const
    {
        return QDir(runPath).filePath(QString::fromUtf8(relative));
    }

    QString SetupValue(const char *key) const
    {
        // Read from the file on every call, so the value is whatever the program last wrote.
        return ReadIniValue(File("setup.ini"), QStringLiteral("配置"), QString::fromUtf8(key));
    }

    QByteArray Bytes(const char *relative) const
    {
        QFile file(File(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file and folder under the run folder, relative to it.
    QStringList Contents() const
    {
        QStringList names;
        QDirIterator it(runPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(runPath).relativeFilePath(it.next());
        names.sort();
        return names;
    }

    // Files under the run folder with a temporary name of the program's writers.
    QStringList TemporaryFiles() const
    {
        // Matches only at the end of a path. The accepted endings are .new. followed by six
        // letters or digits, a file name that is .backup- followed by six of them, .restoring with
        // or without -journal, -wal or -shm, .ini. followed by six letters, and .part with or
        // without -journal. For example, setup.ini.new.Ab12Cd and Table/.backup-a1B2c3 match,
        // while notes.new.txt does not.
        static const QRegularExpression temporary(
            QStringLiteral("(\\.new\\.[A-Za-z0-9]{6}|(^|/"
                           ")\\.backup-[A-Za-z0-9]{6}|\\.restoring(-journal|-wal|-shm)?"
                           "|\\.ini\\.[A-Za-z]{6}|\\.part(-journal)?)$"));
        return Contents().filter(temporary);
    }

    // Empty when the database opens with the key of setup.ini and holds what a new
    // installation holds; else what is wrong.
    QString DatabaseProblem() const
    {
        DatabaseConnection connection;
        // The key is read from setup.ini as the program left it, so this checks that the file and
        // the database agree.
        if (!connection.Connect(File("Data/data.mdb"), SetupValue("数据库密码")))
            return QStringLiteral("does not open with the key of setup.ini: ")
                + connection.LastError();
        Recordset rows;
        rows.Bind(&connection);
        const struct
        {
            const char *query;
            int count;
        } expected[] = {
            {"SELECT * FROM 桌台", 12},
            {"SELECT * FROM 设置 WHERE 编号 = 1", 1},
            {"SELECT * FROM 商品", 0},
        };
        for (const auto &e : expected) {
            // A query that fails and a row count that differs from the expected one produce the
            // same message.
            if (!rows.Open(QString::fromUtf8(e.query)) || rows.RecordCount() != e.count)
                return QString::fromUtf8(e.query) + QStringLiteral(": ") + rows.LastError();
        }
        // The default account named in setup.ini must be present exactly once.
        if (!rows.Open(QStringLiteral("SELECT * FROM 登陆表 WHERE 用户姓名 = ?"),
                       {SetupValue("默认账号")})
            || rows.RecordCount() != 1)
            return QStringLiteral("no default account");
        return {};
    }

private:
    // Removes the runtime folder and every run folder when the ProgramRun is destroyed.
    QTemporaryDir base;
    QString runPath;
    QString tmpPath;
    int runFolders = 0;
};

// The file's permission bits as the system holds them.
unsigned UnixMode(const QString &path)
{
    // Masked with 07777 to keep the permission, setuid, setgid and sticky bits and drop the
    // file-type bits. A stat that fails gives 0, which no expected mode equals.
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QString ErrorText(QProcess &process)
{
    // readAllStandardError consumes what it returns, so a later call gives only newer output. For
    // this reason each test reads the text once and keeps it.
    return QString::fromUtf8(process.readAllStandardError());
}

} // namespace

TEST(Program, first_start_prepares_the_run_folder_and_a_second_instance_is_refused)
{
    ProgramRun run;
    auto first = run.Start();
    ASSERT_TRUE(run.WaitForSignInWindow(*first)) << ErrorText(*first).toStdString();

    // Owner only: the secrets, the remembered passwords and the shop's data.
    EXPECT_EQ(UnixMode(run.File("setup.ini")), 0600u);
    EXPECT_EQ(UnixMode(run.File("Configuration.ini")), 0600u);
    EXPECT_EQ(UnixMode(run.File("Data/data.mdb")), 0600u);
    EXPECT_EQ(UnixMode(run.File("Data")), 0700u);
    // A new Configuration.ini holds nothing but one CRLF.
    EXPECT_EQ(run.Bytes("Configuration.ini"), QByteArray("\r\n"));
    EXPECT_EQ(run.DatabaseProblem(), QString());
    EXPECT_FALSE(run.Contents().join(u' ').contains(QStringLiteral(".new")));
    EXPECT_FALSE(run.Contents().join(u' ').contains(QStringLiteral(".part")));

    const QString databasePath = run.File("Data/data.mdb");
    // A plain SQLite file begins with this header, so its absence shows that the file is not
    // stored in the clear.
    EXPECT_FALSE(run.Bytes("Data/data.mdb").startsWith("SQLite format 3"))
        << "the file is encrypted";
    {
        DatabaseConnection connection;
        EXPECT_FALSE(connection.Connect(databasePath, QStringLiteral("wrong password")));
        ASSERT_TRUE(connection.Connect(databasePath, run.SetupValue("数据库密码")));
        Recordset accounts;
        accounts.Bind(&connection);
        ASSERT_TRUE(accounts.Open(QStringLiteral("SELECT 用户姓名 FROM 登陆表 WHERE 用户姓名 = ?"),
                                  {run.SetupValue("默认账号")}));
        EXPECT_EQ(accounts.RecordCount(), 1);
    }

    // Shares the runtime folder with the first start, so it meets the first start's guard. It must
    // end normally with code 0 and leave the first start running.
    auto second = run.Start();
    ASSERT_TRUE(second->waitForFinished(startTimeoutMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(ErrorText(*second).contains(QStringLiteral("对不起,该进程已打开!")));
    EXPECT_EQ(first->state(), QProcess::Running);

    ProgramRun::Stop(*first);
    // Removed so that the next wait is for the third start's own file rather than the one left by
    // the first.
    QFile::remove(run.File("Configuration.ini"));
    auto third = run.Start();
    EXPECT_TRUE(run.WaitForSignInWindow(*third)) << ErrorText(*third).toStdString();
    // Read only here: the message after the wait above is evaluated only when that check fails, so
    // this call still gets all of the output.
    const QString thirdErrors = ErrorText(*third);
    EXPECT_FALSE(thirdErrors.contains(QStringLiteral("对不起")));
    EXPECT_FALSE(thirdErrors.contains(QStringLiteral("数据库连接失败")));
    ProgramRun::Stop(*third);
}

TEST(Program, damaged_database_file_ends_with_the_failure_and_is_left_as_it_was)
{
    ProgramRun run;
    // 16384 bytes of a fixed pattern, the same on every run, so the file can be compared byte for
    // byte afterwards.
    QByteArray damaged(16384, '\0');
    for (int i = 0; i < damaged.size(); ++i)
        damaged[i] = char((i * 131 + 7) & 0xFF);
    QDir().mkpath(run.File("Data"));
    {
        QFile file(run.File("Data/data.mdb"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // The setup.ini of the installation: without its key the start would end before the file
    // is opened.
    {
        QFile file(run.File("setup.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToGbk(QStringLiteral("[配置]\r\n数据库密码=a-key\r\n")));
    }

    auto program = run.Start();
    ASSERT_TRUE(program->waitForFinished(startTimeoutMs));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(ErrorText(*program).contains(QStringLiteral("数据库连接失败")));
    EXPECT_EQ(run.Bytes("Data/data.mdb"), damaged);
    // The start ends before the sign-in window, which would have made this file.
    EXPECT_FALSE(QFile::exists(run.File("Configuration.ini")));
}

TEST(Program, with_setup_ini_and_no_database_the_start_ends_and_creates_nothing)
{
    ProgramRun run;
    const QByteArray setup = ToGbk(QStringLiteral(
        "[配置]\r\n数据库文件=\\Data\\data.mdb\r\n数据库密码=a-key-of-an-older-start\r\n"
        "记住密码密钥=another-key-of-it\r\n更新服务器=\r\n默认账号=admin\r\n默认密码=admin123\r\n"
        "产品网址=https://www.example.com/\r\n"));
    {
        QFile file(run.File("setup.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(setup);
    }

    auto program = run.Start();
    ASSERT_TRUE(program->waitForFinished(startTimeoutMs));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(ErrorText(*program).contains(QStringLiteral("数据库连接失败")));
    // Only the given setup.ini remains: no database, no Data folder and no version file are
    // created, and the file itself is unchanged.
    EXPECT_EQ(run.Contents(), QStringList{QStringLiteral("setup.ini")});
    EXPECT_EQ(run.Bytes("setup.ini"), setup);
}

TEST(Program, two_starts_at_once_on_a_new_run_folder_leave_one_running_on_a_database_it_opens)
{
    ProgramRun run;
    // The race can go either way, so it is repeated twenty times, each time on a new run folder
    // with the same runtime folder.
    for (int attempt = 0; attempt < 20; ++attempt) {
        run.NewRunFolder();
        auto first = run.Start();
        auto second = run.Start();
        // The one that loses ends at once with the message; the other reaches the sign-in.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                return first->state() == QProcess::NotRunning
                    || second->state() == QProcess::NotRunning;
            },
            startTimeoutMs));
        // The start that has ended is taken as the one that lost the race; the other is expected
        // to go on to the sign-in window.
        QProcess &ended = first->state() == QProcess::NotRunning ? *first : *second;
        QProcess &running = &ended == first.get() ? *second : *first;
        EXPECT_EQ(ended.exitCode(), 0) << attempt;
        EXPECT_TRUE(ErrorText(ended).contains(QStringLiteral("对不起,该进程已打开!"))) << attempt;
        ASSERT_TRUE(run.WaitForSignInWindow(running))
            << attempt << ErrorText(running).toStdString();
        // Whichever start won, the database it leaves opens with setup.ini's key and holds a new
        // installation's rows.
        EXPECT_EQ(run.DatabaseProblem(), QString()) << attempt;
        ProgramRun::Stop(running);
    }
}

TEST(Program, a_first_start_killed_at_any_moment_is_finished_by_the_next_start)
{
    ProgramRun run;
    // How long a whole first start takes here, up to the sign-in window.
    QElapsedTimer clock;
    clock.start();
    auto whole = run.Start();
    ASSERT_TRUE(run.WaitForSignInWindow(*whole));
    // The measured length of a whole first start, used to spread the kills over it.
    const qint64 firstStartMs = clock.elapsed();
    ProgramRun::Stop(*whole);

    constexpr int kills = 20;
    // A fixed seed, so the same delays are drawn on every run.
    QRandomGenerator random(20261216);
    for (int kill = 0; kill < kills; ++kill) {
        run.NewRunFolder();
        // Spread over the whole first start, each somewhere in its own slice.
        const qint64 slice = firstStartMs / kills + 1;
        const int delayMs = int(kill * slice + random.bounded(slice));
        auto cut = run.Start();
        // qWait keeps processing events while it waits, and the process is then killed at that
        // moment.
        QTest::qWait(delayMs);
        ProgramRun::Stop(*cut);
        // Any Configuration.ini the killed start made is removed, so the wait below is for the
        // next start's own file.
        QFile::remove(run.File("Configuration.ini"));

        auto next = run.Start();
        ASSERT_TRUE(run.WaitForSignInWindow(*next))
            << "killed after " << delayMs << " ms: " << ErrorText(*next).toStdString();
        EXPECT_EQ(run.DatabaseProblem(), QString()) << "killed after " << delayMs << " ms";
        EXPECT_FALSE(ErrorText(*next).contains(QStringLiteral("数据库连接失败")));
        // The next start must leave no file with a temporary name of the program's writers.
        EXPECT_EQ(run.TemporaryFiles(), QStringList()) << "killed after " << delayMs << " ms";
        ProgramRun::Stop(*next);
    }
}

TEST(Program, a_start_removes_what_killed_writes_left_and_nothing_else)
{
    ProgramRun run;
    auto first = run.Start();
    ASSERT_TRUE(run.WaitForSignInWindow(*first)) << ErrorText(*first).toStdString();
    ProgramRun::Stop(*first);
    QFile::remove(run.File("Configuration.ini"));

    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("kept.txt"));
    const auto write = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // True only when all four bytes are written.
        return file.open(QIODevice::WriteOnly) && file.write("left") == 4;
    };
    // One leftover of each kind, each with a name TemporaryFiles matches.
    const char *const left[]
        = {"setup.ini.new.Ab12Cd", "Data/data.mdb.restoring", "Table/.backup-a1B2c3"};
    for (const char *name : left)
        ASSERT_TRUE(write(run.File(name)));
    // Contains .new but does not match the temporary names, so it must survive the next start.
    ASSERT_TRUE(write(run.File("notes.new.txt")));
    ASSERT_TRUE(write(target));
    // A link with a temporary name that points outside the run folder. It is removed as a link,
    // and the file it points to must survive.
    ASSERT_TRUE(QFile::link(target, run.File("Table/.backup-LnK001")));
    // The three leftover files and the link.
    ASSERT_EQ(run.TemporaryFiles().size(), 4);

    auto next = run.Start();
    ASSERT_TRUE(run.WaitForSignInWindow(*next)) << ErrorText(*next).toStdString();
    ProgramRun::Stop(*next);

    EXPECT_EQ(run.TemporaryFiles(), QStringList());
    const QString log = ErrorText(*next);
    // Each removal is logged with the file's path.
    for (const char *name : left)
        EXPECT_TRUE(log.contains(QStringLiteral("removed a left-over file \"") + run.File(name)))
            << name << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("removed a left-over link \"")
                             + run.File("Table/.backup-LnK001")));
    EXPECT_TRUE(QFile::exists(run.File("notes.new.txt")));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(run.DatabaseProblem(), QString());
}

TEST(Program, a_database_with_a_damaged_page_ends_the_start_and_is_left_as_it_was)
{
    ProgramRun run;
    auto first = run.Start();
    ASSERT_TRUE(run.WaitForSignInWindow(*first));
    ProgramRun::Stop(*first);

    // Two bytes in the middle of the account table's page.
    qint64 accountPage = 0;
    {
        DatabaseConnection connection;
        ASSERT_TRUE(connection.Connect(run.File("Data/data.mdb"), run.SetupValue("数据库密码")));
        Recordset rows;
        rows.Bind(&connection);
        ASSERT_TRUE(
            rows.Open(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '登陆表'")));
        accountPage = rows.ReadWhole(QStringLiteral("rootpage"));
        // SQLCipher's page size. A page numbered n starts at byte (n - 1) times the size, so with
        // root page 3 and 4096-byte pages the byte chosen is 2 * 4096 + 2048 = 10240, the middle
        // of that page.
        ASSERT_TRUE(rows.Open(QStringLiteral("PRAGMA cipher_page_size")));
        const qint64 pageSize = rows.ReadWhole(rows.ColumnNames().value(0));
        accountPage = (accountPage - 1) * pageSize + pageSize / 2;
        // The program's connection code is told to let go of the file before its bytes are read
        // and written back.
        DatabaseConnection::ClosePhysicalFile(run.File("Data/data.mdb"));
    }
    QByteArray damaged = run.Bytes("Data/data.mdb");
    ASSERT_GT(damaged.size(), accountPage + 1);
    // Two bytes are flipped by XOR, so both differ from what was there before.
    damaged[accountPage] = char(damaged[accountPage] ^ 0x5A);
    damaged[accountPage + 1] = char(damaged[accountPage + 1] ^ 0xA5);
    {
        QFile file(run.File("Data/data.mdb"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    QFile::remove(run.File("Configuration.ini"));

    auto program = run.Start();
    ASSERT_TRUE(program->waitForFinished(startTimeoutMs));
    EXPECT_EQ(program->exitCode(), 0);
    const QString errors = ErrorText(*program);
    EXPECT_TRUE(errors.contains(QStringLiteral("数据库连接失败"))) << errors.toStdString();
    // The failure is reported as a failed database check and not as a wrong password, and the
    // damaged file is left exactly as it was written.
    EXPECT_TRUE(errors.contains(QStringLiteral("database check"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("用户口令不正确")));
    EXPECT_EQ(run.Bytes("Data/data.mdb"), damaged);
    EXPECT_FALSE(QFile::exists(run.File("Configuration.ini")));
}
