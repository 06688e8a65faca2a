#include "platform/SingleInstance.h"
#include "data/Configuration.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString eventName = QStringLiteral("ppdqpk1001675261917030dwmbkvhka");

// A guard this process takes is held until the process ends, so its folder must outlive it.
QTemporaryDir heldGuardFolder;

// One run of the helper program in guard mode.
class GuardProcess
{
public:
    GuardProcess(const QString &folder, const QString &mode, const QString &name = eventName)
    {
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(QStringLiteral(PLATFORM_TEST_HELPER),
                      {QStringLiteral("guard"), folder, name, mode});
    }
    ~GuardProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Output up to "RUNNING", or everything when the program ends first.
    QString WaitForStart()
    {
        while (!output.contains("RUNNING") && process.waitForReadyRead(10000))
            output += process.readAllStandardOutput();
        output += process.readAllStandardOutput();
        return QString::fromUtf8(output);
    }
    // Closes the program's input (a clean end) and returns its exit code.
    int Finish()
    {
        process.closeWriteChannel();
        process.waitForFinished(10000);
        output += process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    void Crash()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QString Output() const { return QString::fromUtf8(output); }

private:
    QProcess process;
    QByteArray output;
};

} // namespace

TEST(SingleInstance, a_second_instance_shows_the_message_and_ends_while_the_first_runs)
{
    QTemporaryDir folder;
    SetSingleInstanceFolder(folder.path());
    EXPECT_FALSE(IsAnotherInstanceRunning(eventName));

    GuardProcess first(folder.path(), QStringLiteral("message"));
    ASSERT_TRUE(first.WaitForStart().contains(QStringLiteral("RUNNING")));
    EXPECT_TRUE(IsAnotherInstanceRunning(eventName));
    EXPECT_FALSE(IsAnotherInstanceRunning(QStringLiteral("another-event")));

    GuardProcess second(folder.path(), QStringLiteral("message"));
    EXPECT_EQ(second.Finish(), 0);
    EXPECT_EQ(second.Output(), QStringLiteral("MESSAGE\t对不起,该进程已打开!\t友情提醒\t16\n"));

    GuardProcess activating(folder.path(), QStringLiteral("activate"));
    EXPECT_EQ(activating.Finish(), 0);
    EXPECT_EQ(activating.Output(), QString()); // ends silently

    // The first instance goes on; after it ends, even by a crash, a new start runs.
    EXPECT_TRUE(IsAnotherInstanceRunning(eventName));
    first.Crash();
    EXPECT_FALSE(IsAnotherInstanceRunning(eventName));
    GuardProcess next(folder.path(), QStringLiteral("message"));
    EXPECT_TRUE(next.WaitForStart().contains(QStringLiteral("RUNNING")));
    EXPECT_EQ(next.Finish(), 0);
    SetSingleInstanceFolder({});
}

TEST(SingleInstance, the_guard_taken_by_this_process_stops_other_processes)
{
    const QString folder = heldGuardFolder.path();
    SetSingleInstanceFolder(folder);
    const QString name = QStringLiteral("held/by ../tests");
    EXPECT_TRUE(TakeSingleInstanceGuard(name)); // nobody else holds it
    EXPECT_FALSE(IsAnotherInstanceRunning(name)); // this process is no other instance
    EXPECT_TRUE(TakeSingleInstanceGuard(name)); // taking it again is harmless

    GuardProcess other(folder, QStringLiteral("message"), name);
    EXPECT_EQ(other.Finish(), 0);
    EXPECT_TRUE(other.Output().startsWith(QStringLiteral("MESSAGE\t")));
    // The name cannot lead the lock file out of its folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    SetSingleInstanceFolder({});
}

TEST(SingleInstance, a_lock_file_left_by_a_dead_process_does_not_stop_a_start)
{
    QTemporaryDir folder;
    // What a crashed holder, or an older program, leaves: a file naming a process that is gone.
    QFile lock(QDir(folder.path()).filePath(eventName + QStringLiteral(".lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nbuffetpos\nhost\n");
    lock.close();

    GuardProcess start(folder.path(), QStringLiteral("message"));
    EXPECT_TRUE(start.WaitForStart().contains(QStringLiteral("RUNNING")));
    EXPECT_EQ(start.Finish(), 0);
}

TEST(SingleInstance, a_lock_planted_and_held_by_another_account_does_not_stop_a_start)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another account";
    QTemporaryDir folder;
    const QByteArray path
        = QFile::encodeName(QDir(folder.path()).filePath(eventName + QStringLiteral(".lock")));
    constexpr uid_t otherAccount = 65534; // nobody

    // Another account's process makes the lock file, names itself in it and holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0666);
        if (fd < 0 || ::fchown(fd, otherAccount, otherAccount) != 0 || ::setgid(otherAccount) != 0
            || ::setuid(otherAccount) != 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        char text[32];
        const int length = std::snprintf(text, sizeof text, "%d\n", int(::getpid()));
        if (::write(fd, text, size_t(length)) != length || ::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);

    GuardProcess start(folder.path(), QStringLiteral("message"));
    EXPECT_TRUE(start.WaitForStart().contains(QStringLiteral("RUNNING")));
    // The lock is now this account's, and it counts.
    GuardProcess second(folder.path(), QStringLiteral("message"));
    EXPECT_EQ(second.Finish(), 0);
    EXPECT_TRUE(second.Output().startsWith(QStringLiteral("MESSAGE\t")));
    EXPECT_EQ(start.Finish(), 0);

    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

TEST(SingleInstance, the_lock_lives_in_a_private_runtime_folder_else_in_the_run_folder)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QString savedRunFolder = runFolder;
    QTemporaryDir runtime; // made for its owner alone
    QTemporaryDir run;
    runFolder = run.path();

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(SingleInstanceFolder(), runtime.path());

    // Open to others, or missing: the run folder instead.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::WriteOther
                                          | QFile::ExeOther));
    EXPECT_EQ(SingleInstanceFolder(), run.path());
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstanceFolder(), run.path());

    // A folder set by the caller comes first.
    SetSingleInstanceFolder(runtime.path());
    EXPECT_EQ(SingleInstanceFolder(), runtime.path());
    SetSingleInstanceFolder({});

    runFolder = savedRunFolder;
    if (savedRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}
