#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A print queue for one test on a CUPS scheduler of the test's own: cupsd runs from a
// temporary folder (its configuration, spool, logs and socket, file devices allowed there),
// this process and the programs it starts talk to that scheduler only, and the queue prints
// into /dev/null.
//
// The machine's printing and the account's are left alone, even by a test killed midway:
// - this test program runs with a CUPS client configuration of its own, set up before main
//   (libcups reads it once per thread, at its first call): HOME and CUPS_SERVERROOT point into
//   a temporary folder, so a default printer chosen is written there (~/.cups/lpoptions, or
//   for root the server root's lpoptions), never in the account's or /etc/cups;
// - cupsd is told to end when the thread that started it ends (PR_SET_PDEATHSIG): a killed
//   test leaves no scheduler behind, only its temporary folder.
class CupsQueue
{
public:
    CupsQueue();
    ~CupsQueue();
    CupsQueue(const CupsQueue &) = delete;
    CupsQueue &operator=(const CupsQueue &) = delete;

    // Empty when no scheduler could be started; Problem() then says why.
    QString Name() const { return name; }
    QString Problem() const { return problem; }

    // The folder that holds this program's CUPS client configuration (HOME and the server
    // root) for as long as it runs.
    static QString ClientFolder();
    // HOME as the program was started with.
    static QString AccountHome();
    // The scheduler's own folder and process.
    QString SchedulerFolder() const { return folder.path(); }
    qint64 SchedulerProcessId() const { return scheduler.processId(); }

private:
    bool StartScheduler();
    bool SchedulerAnswers() const;

    QTemporaryDir folder;
    QProcess scheduler;
    QString socketPath;
    bool serverSet = false;
    QString name;
    QString problem;
};
