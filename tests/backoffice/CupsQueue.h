#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// A print queue for one test on a CUPS scheduler of the test's own: cupsd runs from a
// temporary folder (its configuration, spool, logs and socket, file devices allowed there),
// this process and the programs it starts talk to that scheduler only, and the queue prints
// into /dev/null. The machine's printing is left as it was: nothing in /etc/cups is written,
// the machine's scheduler is never asked, and the file in which choosing a default printer
// writes it for this account (~/.cups/lpoptions; /etc/cups/lpoptions for root where CUPS
// keeps root's there) is put back byte for byte, or removed when it was not there.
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

private:
    bool StartScheduler();
    bool SchedulerAnswers() const;
    void KeepFile(const QString &path);
    void RestoreFiles();

    struct KeptFile
    {
        QString path;
        bool existed = false;
        QByteArray content;
    };

    QTemporaryDir folder;
    QProcess scheduler;
    QString socketPath;
    QByteArray previousServer;
    bool hadPreviousServer = false;
    bool serverSet = false;
    std::vector<KeptFile> keptFiles;
    QString createdCupsFolder;
    QString name;
    QString problem;
};
