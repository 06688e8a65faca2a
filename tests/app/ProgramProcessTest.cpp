#include "support/QtPrinting.h"

#include "data/Database.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr int startTimeoutMs = 60000;

// The real program on a run folder of its own, with a private temporary folder (the
// single-instance guard lives there) and message boxes answered on standard error.
class ProgramRun
{
public:
    ProgramRun()
    {
        runPath = base.filePath(QStringLiteral("run"));
        tmpPath = base.filePath(QStringLiteral("tmp"));
        QDir().mkpath(runPath);
        QDir().mkpath(tmpPath);
    }

    std::unique_ptr<QProcess> Start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TMPDIR"), tmpPath);
        environment.insert(QStringLiteral("BUFFET_AUTO_ANSWER"), QStringLiteral("1"));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(BUFFET_EXECUTABLE),
                       {QStringLiteral("--run-folder"), runPath});
        process->waitForStarted(startTimeoutMs);
        return process;
    }

    // Waits until the sign-in window has made Configuration.ini (or the program has ended).
    bool WaitForSignInWindow(QProcess &process) const
    {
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
        process.kill();
        process.waitForFinished(startTimeoutMs);
    }

    QString File(const char *relative) const
    {
        return QDir(runPath).filePath(QString::fromUtf8(relative));
    }

    QString SetupValue(const char *key) const
    {
        return ReadIniValue(File("setup.ini"), QStringLiteral("配置"), QString::fromUtf8(key));
    }

    QByteArray Bytes(const char *relative) const
    {
        QFile file(File(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir base;
    QString runPath;
    QString tmpPath;
};

QString ErrorText(QProcess &process)
{
    return QString::fromUtf8(process.readAllStandardError());
}

} // namespace

TEST(Program, first_start_prepares_the_run_folder_and_a_second_instance_is_refused)
{
    ProgramRun run;
    auto first = run.Start();
    ASSERT_TRUE(run.WaitForSignInWindow(*first)) << ErrorText(*first).toStdString();

    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(run.File("setup.ini")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "setup.ini holds the secrets";
    EXPECT_EQ(run.Bytes("Configuration.ini"), QByteArray("\r\n"));

    const QString databasePath = run.File("Data/data.mdb");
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

    auto second = run.Start();
    ASSERT_TRUE(second->waitForFinished(startTimeoutMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(ErrorText(*second).contains(QStringLiteral("对不起,该进程已打开!")));
    EXPECT_EQ(first->state(), QProcess::Running);

    ProgramRun::Stop(*first);
    QFile::remove(run.File("Configuration.ini"));
    auto third = run.Start();
    EXPECT_TRUE(run.WaitForSignInWindow(*third)) << ErrorText(*third).toStdString();
    const QString thirdErrors = ErrorText(*third);
    EXPECT_FALSE(thirdErrors.contains(QStringLiteral("对不起")));
    EXPECT_FALSE(thirdErrors.contains(QStringLiteral("数据库连接失败")));
    ProgramRun::Stop(*third);
}

TEST(Program, damaged_database_file_ends_with_the_failure_and_is_left_as_it_was)
{
    ProgramRun run;
    QByteArray damaged(16384, '\0');
    for (int i = 0; i < damaged.size(); ++i)
        damaged[i] = char((i * 131 + 7) & 0xFF);
    QDir().mkpath(run.File("Data"));
    {
        QFile file(run.File("Data/data.mdb"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    auto program = run.Start();
    ASSERT_TRUE(program->waitForFinished(startTimeoutMs));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(ErrorText(*program).contains(QStringLiteral("数据库连接失败")));
    EXPECT_EQ(run.Bytes("Data/data.mdb"), damaged);
    EXPECT_FALSE(QFile::exists(run.File("Configuration.ini")));
}
