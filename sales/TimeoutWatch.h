#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The dining-time rules of the floor.

// Whole minutes from a start time (a DateTimeText) to now, truncated toward zero. A start
// that is no DateTimeText (the empty start of a vacant table, for instance) counts as 0.
qint64 ElapsedMinutes(const QString &startText, const QDateTime &now);

// ElapsedMinutes for many start times at one moment, as the floor's refresh measures every
// table: now's local time is taken once and each start's fields are compared with it by
// arithmetic, without converting the start to UTC. Only a start from before the last change
// of the zone's UTC offset (summer time), or near it, is converted on its own. The same
// results as ElapsedMinutes.
class ElapsedMinutesAt
{
public:
    explicit ElapsedMinutesAt(const QDateTime &now);
    qint64 operator()(const QString &startText) const;

private:
    QDateTime now;
    qint64 nowLocalSeconds = 0; // now's local date and time as a count of seconds
    // Starts at or after this count share now's UTC offset.
    qint64 sameOffsetFrom = 0;
};

// The dining time limit in minutes from the hours of the settings; empty or non-numeric
// hours are 0.
double TimeLimitMinutes(const QString &limitHoursText);

// True when the elapsed minutes exceed the limit (strictly, with the number tolerance), so
// that a table at exactly the limit is still within it.
bool IsPastTimeLimit(qint64 elapsedMinutes, double limitMinutes);

// "2小时5分钟" for 125 minutes.
QString ElapsedTimeText(qint64 elapsedMinutes);

// "桌号：3,7,已经超时!" for tables 3 and 7: every number followed by a comma.
QString TimeoutMessage(const QStringList &tableNumbers);

// What the watch makes of one table at a refresh.
struct WatchedTable
{
    int picture = -1; // TableStatusPicture order; -1: none
    QString statusToWrite; // the empty text: 状态 stays as it is
    bool listed = false; // named in this refresh's time-out message
};

// A table in use past the limit becomes timed out, but is named only at the next refresh,
// when it is read as timed out; a timed-out table back within the limit is in use again.
// Vacant, reserved and disabled tables never depend on the minutes; other texts get nothing.
WatchedTable WatchTable(const QString &status, qint64 elapsedMinutes, double limitMinutes);
