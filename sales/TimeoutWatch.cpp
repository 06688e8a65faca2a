#include "sales/TimeoutWatch.h"

#include "data/DateTimeText.h"
#include "data/NumberText.h"
#include "sales/TableStatus.h"

#include <QTimeZone>
#include <limits>
#include <optional>

qint64 ElapsedMinutes(const QString &startText, const QDateTime &now)
{
    const std::optional<QDateTime> start = ReadDateTimeText(startText);
    if (!start)
        return 0;
    return start->secsTo(now) / 60; // integer division truncates toward zero
}

namespace {

constexpr qint64 secondsPerDay = 86400;

// A local date and time as one count of seconds, with no zone: differences of two counts are
// the wall-clock differences.
qint64 LocalSeconds(const QDate &date, const QTime &time)
{
    return date.toJulianDay() * secondsPerDay + time.msecsSinceStartOfDay() / 1000;
}

// Reads the ASCII digits at `at`, from `least` to `most` of them.
bool ReadNumber(const QString &text, qsizetype &at, int least, int most, int &value)
{
    value = 0;
    int digits = 0;
    while (at < text.size() && digits < most) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        ++digits;
        ++at;
    }
    return digits >= least;
}

bool ReadMark(const QString &text, qsizetype &at, char16_t mark)
{
    if (at >= text.size() || text.at(at).unicode() != mark)
        return false;
    ++at;
    return true;
}

// The fields of a DateTimeText as ReadDateTimeText accepts it, as local seconds; nothing for
// any other text or an impossible date or time.
std::optional<qint64> DateTimeTextSeconds(const QString &text)
{
    qsizetype at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, at, 4, 4, year) || !ReadMark(text, at, u'年')
        || !ReadNumber(text, at, 1, 2, month) || !ReadMark(text, at, u'月')
        || !ReadNumber(text, at, 1, 2, day) || !ReadMark(text, at, u'日')
        || !ReadNumber(text, at, 1, 2, hour) || !ReadMark(text, at, u'时')
        || !ReadNumber(text, at, 1, 2, minute) || !ReadMark(text, at, u'分')
        || !ReadNumber(text, at, 1, 2, second) || !ReadMark(text, at, u'秒') || at != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return LocalSeconds(date, time);
}

} // namespace

ElapsedMinutesAt::ElapsedMinutesAt(const QDateTime &moment) : now(moment)
{
    const QDateTime local = moment.toLocalTime();
    nowLocalSeconds = LocalSeconds(local.date(), local.time());
    // The last change of the offset before now; a start within a few hours after it (the
    // hour that a change back repeats) is converted on its own, like any start before it.
    constexpr qint64 margin = 3 * 3600;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid()) {
        sameOffsetFrom = std::numeric_limits<qint64>::max();
        return;
    }
    sameOffsetFrom = std::numeric_limits<qint64>::min();
    if (!zone.hasTransitions())
        return;
    const QTimeZone::OffsetData last = zone.previousTransition(now.addSecs(1));
    if (!last.atUtc.isValid())
        return;
    const QDateTime localAfter = last.atUtc.toOffsetFromUtc(last.offsetFromUtc);
    sameOffsetFrom = LocalSeconds(localAfter.date(), localAfter.time()) + margin;
}

qint64 ElapsedMinutesAt::operator()(const QString &startText) const
{
    const std::optional<qint64> start = DateTimeTextSeconds(startText);
    if (!start)
        return 0;
    if (*start < sameOffsetFrom || *start > nowLocalSeconds)
        return ElapsedMinutes(startText, now);
    return (nowLocalSeconds - *start) / 60; // integer division truncates toward zero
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
