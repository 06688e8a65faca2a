#include "CupsQueue.h"

#include "platform/Printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char childVariable[] = "BUFFET_CUPS_QUEUE_CHILD";

// Every file under a folder with its bytes, or the folder's absence.
QStringList FilesUnder(const QString &path)
{
    QStringList files;
    if (!QFileInfo::exists(path))
        return {QStringLiteral("(absent) ") + path};
    QDir folder(path);
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile file(folder.filePath(name));
        files << name
                + (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex())
                                                  : QString());
    }
    return files;
}

QStringList MachineAndAccountFiles()
{
    return FilesUnder(CupsQueue::AccountHome() + QStringLiteral("/.cups"))
        + FilesUnder(QStringLiteral("/etc/cups/lpoptions"));
}

// Gone, or a zombie nobody has reaped yet.
bool ProcessEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

TEST(CupsQueueFixture, a_default_printer_is_written_in_its_own_folder_only)
{
    const QStringList before = MachineAndAccountFiles();
    CupsQueue queue;
    if (queue.Name().isEmpty())
        GTEST_SKIP() << "no CUPS scheduler: " << queue.Problem().toStdString();

    ASSERT_TRUE(MakeDefaultPrinter(queue.Name()));
    EXPECT_EQ(DefaultPrinterName(), queue.Name());

    // While the queue runs, not afterwards: nothing is put back at its end.
    EXPECT_EQ(MachineAndAccountFiles(), before);
    QString written;
    for (const QString &path :
         {QStringLiteral("/home/.cups/lpoptions"), QStringLiteral("/etc/lpoptions")}) {
        QFile file(CupsQueue::ClientFolder() + path);
        if (file.open(QIODevice::ReadOnly))
            written += QString::fromUtf8(file.readAll());
    }
    EXPECT_TRUE(written.contains(QStringLiteral("Default ") + queue.Name()))
        << written.toStdString();
}

// The test program killed while its queue runs leaves no scheduler behind.
TEST(CupsQueueFixture, killing_the_test_ends_its_scheduler)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CupsQueueChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    // The child's report follows gtest's own lines.
    const QRegularExpression report(QStringLiteral("^(scheduler|problem) (.*)$"),
                                    QRegularExpression::MultilineOption);
    QString said;
    QRegularExpressionMatch found;
    while (!(found = report.match(said)).hasMatch() && child.waitForReadyRead(60000))
        said += QString::fromLocal8Bit(child.readAllStandardOutput());
    if (found.captured(1) != QStringLiteral("scheduler")) {
        // Without a queue the child ends by itself and takes its folders with it.
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished(10000);
        }
        if (found.hasMatch())
            GTEST_SKIP() << "no CUPS scheduler: " << found.captured(2).toStdString();
        FAIL() << said.toStdString();
    }
    const QStringList words = found.captured(2).split(QLatin1Char(' '));
    const qint64 scheduler = words.value(0).toLongLong();
    ASSERT_GT(scheduler, 0);
    ASSERT_FALSE(ProcessEnded(scheduler));

    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = ProcessEnded(scheduler);
        if (!ended)
            QThread::msleep(100);
    }
    EXPECT_TRUE(ended);
    if (!ended)
        ::kill(pid_t(scheduler), SIGKILL);
    // The folders of the killed program stay behind: they are in the temporary folder only.
    for (const QString &folder : words.mid(1)) {
        EXPECT_TRUE(folder.startsWith(QDir::tempPath())) << folder.toStdString();
        QDir(folder).removeRecursively();
    }
}

// Started by the test above: a queue that runs until the program is killed.
TEST(CupsQueueChild, runs_a_queue_until_killed)
{
    if (qEnvironmentVariableIsEmpty(childVariable))
        GTEST_SKIP() << "runs as a child of CupsQueueFixture";
    CupsQueue queue;
    if (queue.Name().isEmpty()) {
        std::printf("problem %s\n", qPrintable(queue.Problem()));
        std::fflush(stdout);
        return;
    }
    std::printf("scheduler %lld %s %s\n", queue.SchedulerProcessId(),
                qPrintable(queue.SchedulerFolder()), qPrintable(CupsQueue::ClientFolder()));
    std::fflush(stdout);
    QThread::sleep(60);
}

} // namespace
