#include "CupsQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cups/cups.h>
#include <sys/prctl.h>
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

bool WriteText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

// This program's CUPS client configuration: HOME and the server root in a folder of its own,
// without a server, a default printer or a destination named in the environment.
struct ClientConfiguration
{
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/cups-client-XXXXXX")};
    QString home;
    QString serverRoot;
    QString accountHome = QFile::decodeName(qgetenv("HOME"));

    ClientConfiguration()
    {
        if (!folder.isValid())
            return;
        home = folder.filePath(QStringLiteral("home"));
        serverRoot = folder.filePath(QStringLiteral("etc"));
        if (!QDir().mkpath(home) || !QDir().mkpath(serverRoot)) {
            home.clear();
            return;
        }
        qputenv("HOME", QFile::encodeName(home));
        qputenv("CUPS_SERVERROOT", QFile::encodeName(serverRoot));
        for (const char *variable : {"CUPS_SERVER", "LPDEST", "PRINTER"})
            qunsetenv(variable);
    }
};

ClientConfiguration &Client()
{
    static ClientConfiguration configuration;
    return configuration;
}

// Before main, so that no thread of the program has asked libcups anything yet.
[[maybe_unused]] const bool clientConfigured = (Client(), true);

} // namespace

QString CupsQueue::ClientFolder()
{
    return Client().home.isEmpty() ? QString() : Client().folder.path();
}

QString CupsQueue::AccountHome()
{
    return Client().accountHome;
}

CupsQueue::CupsQueue() : folder(QDir::tempPath() + QStringLiteral("/cups-XXXXXX"))
{
    if (ClientFolder().isEmpty()) {
        problem = QStringLiteral("no folder for the CUPS client configuration");
        return;
    }
    // Each queue starts without a default printer, whatever the one before chose.
    QFile::remove(Client().home + QStringLiteral("/.cups/lpoptions"));
    QFile::remove(Client().serverRoot + QStringLiteral("/lpoptions"));

    if (!StartScheduler())
        return;

    // This process's CUPS calls (the printer list, the default printer) and the programs it
    // starts go to the scheduler of this test alone.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath));
    cupsSetServer(QFile::encodeName(socketPath).constData());
    serverSet = true;

    const QString queue = QStringLiteral("buffet_test_%1").arg(QCoreApplication::applicationPid());
    QString output;
    if (Run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("file:///dev/null")},
            &output)
        != 0) {
        problem = QStringLiteral("lpadmin failed: ") + output;
        return;
    }
    name = queue;
}

CupsQueue::~CupsQueue()
{
    if (serverSet) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    if (scheduler.state() != QProcess::NotRunning) {
        scheduler.terminate();
        if (!scheduler.waitForFinished(10000)) {
            scheduler.kill();
            scheduler.waitForFinished(5000);
        }
    }
}

bool CupsQueue::StartScheduler()
{
    const QString cupsd
        = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty()) {
        problem = QStringLiteral("cupsd is not installed");
        return false;
    }
    if (!folder.isValid()) {
        problem = QStringLiteral("no temporary folder for the scheduler");
        return false;
    }
    const QString root = folder.path();
    for (const char *sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    socketPath = root + QStringLiteral("/cups.sock");

    // Everything the scheduler keeps stays in the folder; it listens on its socket only and
    // asks no one for a password: only this account can reach the folder.
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "ServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\n"
                                         "FileDevice Yes\n")
                              .arg(root);
    const QString daemon = QStringLiteral("Listen %1\n"
                                          "LogLevel warn\n"
                                          "Browsing No\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\nOrder deny,allow\n</Location>\n"
                                          "<Location /admin>\nOrder deny,allow\n</Location>\n"
                                          "<Policy default>\n"
                                          "JobPrivateAccess all\nJobPrivateValues none\n"
                                          "SubscriptionPrivateAccess all\n"
                                          "SubscriptionPrivateValues none\n"
                                          "<Limit All>\nOrder deny,allow\n</Limit>\n"
                                          "</Policy>\n")
                               .arg(socketPath);
    const QString filesPath = root + QStringLiteral("/cups-files.conf");
    const QString daemonPath = root + QStringLiteral("/cupsd.conf");
    if (!WriteText(filesPath, files) || !WriteText(daemonPath, daemon)) {
        problem = QStringLiteral("the scheduler's configuration could not be written");
        return false;
    }

    // In the foreground, so that it is this fixture's child; the kernel ends it when the
    // thread that starts it ends, also when the test is killed. A parent gone before the
    // request took effect ends it at once.
    scheduler.setProcessChannelMode(QProcess::MergedChannels);
    scheduler.setChildProcessModifier([parent = ::getpid()] {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
            ::_exit(1);
    });
    scheduler.start(
        cupsd,
        {QStringLiteral("-f"), QStringLiteral("-c"), daemonPath, QStringLiteral("-s"), filesPath});
    if (!scheduler.waitForStarted(5000)) {
        problem = QStringLiteral("cupsd could not be started: ") + scheduler.errorString();
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (scheduler.state() == QProcess::NotRunning)
            break;
        if (SchedulerAnswers())
            return true;
        QThread::msleep(100);
    }
    QFile log(root + QStringLiteral("/log/error_log"));
    problem = QStringLiteral("cupsd does not answer: ")
        + QString::fromLocal8Bit(scheduler.readAll())
        + (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
    return false;
}

bool CupsQueue::SchedulerAnswers() const
{
    QProcess lpstat;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socketPath);
    lpstat.setProcessEnvironment(environment);
    lpstat.setProcessChannelMode(QProcess::MergedChannels);
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    return lpstat.waitForFinished(5000) && lpstat.exitCode() == 0
        && lpstat.readAll().contains("scheduler is running");
}
