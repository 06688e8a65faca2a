#include "sales/TimeoutWatch.h"

#include "data/DateTimeText.h"
#include "data/NumberText.h"
#include "sales/TableStatus.h"

qint64 ElapsedMinutes(const QString &startText, const QDateTime &now)
{
    const std::optional<QDateTime> start = ReadDateTimeText(startText);
    if (!start)
        return 0;
    return start->secsTo(now) / 60; // integer division truncates toward zero
}

double TimeLimitMinutes(const QString &limitHoursText)
{
    return TextToNumber(limitHoursText) * 60;
}

bool IsPastTimeLimit(qint64 elapsedMinutes, double limitMinutes)
{
    return double(elapsedMinutes) - limitMinutes > numberTolerance;
}

QString ElapsedTimeText(qint64 elapsedMinutes)
{
    const qint64 hours = elapsedMinutes / 60;
    const qint64 minutes = elapsedMinutes - 60 * hours;
    return QString::number(hours) + QStringLiteral("小时") + QString::number(minutes)
        + QStringLiteral("分钟");
}

QString TimeoutMessage(const QStringList &tableNumbers)
{
    QString list;
    for (const QString &number : tableNumbers)
        list += number + QLatin1Char(',');
    return QStringLiteral("桌号：") + list + QStringLiteral("已经超时!");
}

WatchedTable WatchTable(const QString &status, qint64 elapsedMinutes, double limitMinutes)
{
    WatchedTable watched;
    watched.picture = TableStatusPicture(status);
    const bool pastLimit = IsPastTimeLimit(elapsedMinutes, limitMinutes);
    if (status == TableInUse && pastLimit) {
        watched.statusToWrite = TableTimedOut;
        watched.picture = TableStatusPicture(TableTimedOut);
    } else if (status == TableTimedOut) {
        if (pastLimit) {
            watched.listed = true;
        } else {
            watched.statusToWrite = TableInUse;
            watched.picture = TableStatusPicture(TableInUse);
        }
    }
    return watched;
}
