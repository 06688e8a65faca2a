#include "platform/Http.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

// The online test stays in the program: it is asked at every start, HTTP only when a server
// is configured.

namespace {

QMutex &ProbeMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<bool()> &OnlineProbe()
{
    static std::function<bool()> probe;
    return probe;
}

bool HasDefaultRoute()
{
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly))
        return false;
    return HasDefaultRouteIn(routes.readAll());
}

} // namespace

bool HasDefaultRouteIn(const QByteArray &routeTable)
{
    const QList<QByteArray> lines = routeTable.split('\n');
    // The first line holds the column titles:
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    for (qsizetype line = 1; line < lines.size(); ++line) {
        const QList<QByteArray> fields = lines[line].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        bool ok = false;
        const uint flags = fields[3].toUInt(&ok, 16);
        // A default route (destination and mask 0.0.0.0) on an interface that is up.
        if (ok && (flags & 0x1) && fields[1] == "00000000" && fields[7] == "00000000")
            return true;
    }
    return false;
}

bool IsOnline()
{
    std::function<bool()> probe;
    {
        QMutexLocker lock(&ProbeMutex());
        probe = OnlineProbe();
    }
    return probe ? probe() : HasDefaultRoute();
}

void SetOnlineProbe(std::function<bool()> probe)
{
    QMutexLocker lock(&ProbeMutex());
    OnlineProbe() = std::move(probe);
}
