#include "platform/SingleInstance.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
    EnsureSingleInstance(name, true); // returns: nobody else holds it
    EXPECT_FALSE(IsAnotherInstanceRunning(name)); // this process is no other instance
    EnsureSingleInstance(name, true); // taking it again is harmless

    GuardProcess other(folder, QStringLiteral("message"), name);
    EXPECT_EQ(other.Finish(), 0);
    EXPECT_TRUE(other.Output().startsWith(QStringLiteral("MESSAGE\t")));
    // The name cannot lead the lock file out of its folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    SetSingleInstanceFolder({});
}
