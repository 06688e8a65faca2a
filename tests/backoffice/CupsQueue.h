#pragma once

#include <QByteArray>
#include <QString>

// A print queue on the local CUPS scheduler for one test: starts cupsd when none runs (as
// root, with file devices allowed), adds a queue that prints into /dev/null and removes it
// again, and puts the user's lpoptions file back as it was.
class CupsQueue
{
public:
    CupsQueue();
    ~CupsQueue();
    CupsQueue(const CupsQueue &) = delete;
    CupsQueue &operator=(const CupsQueue &) = delete;

    // Empty when no scheduler could be reached or started; Problem() then says why.
    QString Name() const { return name; }
    QString Problem() const { return problem; }

private:
    bool SchedulerRunning() const;
    bool StartScheduler();

    QString name;
    QString problem;
    QString lpoptionsPath;
    bool lpoptionsExisted = false;
    QByteArray lpoptions;
};
