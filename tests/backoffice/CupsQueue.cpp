#include "CupsQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace {

// Runs a program without a shell; its exit code, or -1 when it could not start.
int Run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(5000) || !process.waitForFinished(20000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

CupsQueue::CupsQueue()
{
    if (!SchedulerRunning() && !StartScheduler())
        return;

    // cupsSetDests writes the system-wide file for root and the user's own otherwise.
    lpoptionsPath = geteuid() == 0 ? QStringLiteral("/etc/cups/lpoptions")
                                   : QDir::homePath() + QStringLiteral("/.cups/lpoptions");
    QFile file(lpoptionsPath);
    lpoptionsExisted = file.exists();
    if (lpoptionsExisted && file.open(QIODevice::ReadOnly))
        lpoptions = file.readAll();

    const QString queue = QStringLiteral("buffet_test_%1").arg(QCoreApplication::applicationPid());
    QString output;
    if (Run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("file:///dev/null")},
            &output)
        != 0) {
        // A scheduler that refuses file devices still takes a network queue it never uses.
        if (Run(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                 QStringLiteral("socket://127.0.0.1:9")},
                &output)
            != 0) {
            problem = QStringLiteral("lpadmin failed: ") + output;
            return;
        }
    }
    name = queue;
}

CupsQueue::~CupsQueue()
{
    if (!name.isEmpty())
        Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
    if (lpoptionsPath.isEmpty())
        return;
    if (!lpoptionsExisted) {
        QFile::remove(lpoptionsPath);
        return;
    }
    QFile file(lpoptionsPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(lpoptions);
}

bool CupsQueue::SchedulerRunning() const
{
    QString output;
    return Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &output) == 0
        && output.contains(QStringLiteral("scheduler is running"));
}

bool CupsQueue::StartScheduler()
{
    if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"}).isEmpty()) {
        problem = QStringLiteral("cupsd is not installed");
        return false;
    }
    if (geteuid() != 0) {
        problem = QStringLiteral("no CUPS scheduler runs and only root can start one");
        return false;
    }
    // The queue prints into /dev/null, which needs file devices.
    QFile config(QStringLiteral("/etc/cups/cups-files.conf"));
    if (config.open(QIODevice::ReadWrite | QIODevice::Append)) {
        config.seek(0);
        if (!config.readAll().contains("\nFileDevice Yes"))
            config.write("\nFileDevice Yes\n");
        config.close();
    }
    // cupsd goes to the background by itself and keeps running for later tests.
    QString output;
    if (Run(QStringLiteral("cupsd"), {}, &output) != 0) {
        problem = QStringLiteral("cupsd could not be started: ") + output;
        return false;
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (SchedulerRunning())
            return true;
        QThread::msleep(100);
    }
    problem = QStringLiteral("cupsd started but does not answer");
    return false;
}
