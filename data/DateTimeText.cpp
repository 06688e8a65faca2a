/*
 * Writes and reads the two text forms of a local date-time: the displayed 年月日时分秒 form and the
 * stored "YYYY-MM-DD HH:MM:SS" form. Writers zero-pad each field through TwoDigits and FourDigits
 * and give the empty text for an invalid input. Readers match an anchored pattern of ASCII digits
 * and pass the six captured fields to MakeDateTime, which turns any impossible combination into no
 * value.
 */
#include "data/DateTimeText.h"

#include <QRegularExpression>
#include <QTime>

namespace {

QString TwoDigits(int value)
{
    // Pads with zeros to at least two places, so 7 gives "07"; a wider value is written whole, not
    // cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString FourDigits(int value)
{
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

// A valid local date-time from its fields, or none (2月30日, 24时, 60分 are none).
std::optional<QDateTime> MakeDateTime(int year, int month, int day, int hour, int minute,
                                      int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime moment(date, time);
    // A valid date and a valid time may still make no valid local moment, for instance a local
    // time the time zone skips, so the combined value is checked on its own.
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

QString DateTimeText(const QDateTime &moment)
{
    // An invalid moment gives the empty text, which ReadDateTimeText in turn reads as no
    // date-time.
    if (!moment.isValid())
        return {};
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The date part comes from DateText, so both writers agree on how a date looks.
    return DateText(date) + TwoDigits(time.hour()) + QStringLiteral("时") + TwoDigits(time.minute())
        + QStringLiteral("分") + TwoDigits(time.second()) + QStringLiteral("秒");
}

QString DateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return FourDigits(date.year()) + QStringLiteral("年") + TwoDigits(date.month())
        + QStringLiteral("月") + TwoDigits(date.day()) + QStringLiteral("日");
}

std::optional<QDateTime> ReadDateTimeText(const QString &text)
{
    // ASCII digits only; \d would also take other scripts' digits.
    static const QRegularExpression pattern(QStringLiteral(
        "^([0-9]{4})年([0-9]{1,2})月([0-9]{1,2})日([0-9]{1,2})时([0-9]{1,2})分([0-9]{1,2})秒$"));
    // The pattern is anchored at both ends, so text with anything around the date-time, or the
    // empty text, does not match.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Each capture is digits only, so toInt cannot fail; "2024年3月5日9时7分0秒" reads as 2024-03-05
    // 09:07:00, while 2月30日 is left to MakeDateTime to refuse.
    return MakeDateTime(match.captured(1).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt(), match.captured(4).toInt(),
                        match.captured(5).toInt(), match.captured(6).toInt());
}

QString StoredDateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Fixed widths make text order equal time order for four-digit years: "2024-03-05 09:07:00"
    // sorts before "2024-11-01 00:00:00".
    return FourDigits(date.year()) + QLatin1Char('-') + TwoDigits(date.month()) + QLatin1Char('-')
        + TwoDigits(date.day()) + QLatin1Char(' ') + TwoDigits(time.hour()) + QLatin1Char(':')
        + TwoDigits(time.minute()) + QLatin1Char(':') + TwoDigits(time.second());
}

std::optional<QDateTime> ReadStoredDateTime(const QString &text)
{
    // A date alone (a birthday stored without its time) reads as midnight.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?: ([0-9]{2}):([0-9]{2}):([0-9]{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Without the time group, captures 4 to 6 are empty and toInt gives 0 for each, which is how a
    // date alone becomes midnight.
    return MakeDateTime(match.captured(1).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt(), match.captured(4).toInt(),
                        match.captured(5).toInt(), match.captured(6).toInt());
}
