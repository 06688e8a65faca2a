#include "sales/TimeoutWatch.h"

#include "data/DateTimeText.h"
#include "support/QtPrinting.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <time.h>

namespace {

// Sets the process's local zone for one test, and back.
class LocalZone
{
public:
    explicit LocalZone(const char *zone) : had(qEnvironmentVariableIsSet("TZ")), old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (had)
            qputenv("TZ", old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had;
    QByteArray old;
};

// The floor measures every table with ElapsedMinutesAt; it must agree with ElapsedMinutes,
// which converts each start on its own, for every text and around the changes of summer time.
void ExpectSameAsElapsedMinutes(const QDateTime &now, const QStringList &starts)
{
    const ElapsedMinutesAt measure(now);
    for (const QString &start : starts)
        EXPECT_EQ(measure(start), ElapsedMinutes(start, now))
            << now.toString(Qt::ISODate).toStdString() << " " << start.toStdString();
}

QStringList StartsBefore(const QDateTime &now, int hours)
{
    QStringList starts;
    for (int minutes = -30; minutes <= hours * 60; minutes += 7)
        starts << DateTimeText(now.addSecs(-60 * minutes - 13));
    return starts;
}

} // namespace

TEST(ElapsedMinutesAt, agrees_with_elapsed_minutes_for_every_kind_of_text)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0, 30));
    ExpectSameAsElapsedMinutes(
        now,
        {QString(), QStringLiteral("2024年03月05日10时00分00秒"),
         QStringLiteral("2024年3月5日9时7分0秒"), QStringLiteral("2024年03月05日12时00分31秒"),
         QStringLiteral("2024年03月05日09时59分31秒"), QStringLiteral("2023年12月31日23时59分59秒"),
         QStringLiteral("2024年02月30日10时00分00秒"), QStringLiteral("2024年03月05日24时00分00秒"),
         QStringLiteral("2024年03月05日10时60分00秒"),
         QStringLiteral("2024年03月05日10时00分00秒 "),
         QStringLiteral("2024年03月005日10时00分00秒"), QStringLiteral("24年03月05日10时00分00秒"),
         QStringLiteral("２０２４年03月05日10时00分00秒"), QStringLiteral("2024-03-05 10:00:00"),
         QStringLiteral("2024年03月05日10时00分")});
    EXPECT_EQ(ElapsedMinutesAt(now)(QStringLiteral("2024年03月05日09时55分00秒")), 125);
    ExpectSameAsElapsedMinutes(now, StartsBefore(now, 30));
}

TEST(ElapsedMinutesAt, agrees_with_elapsed_minutes_across_the_changes_of_summer_time)
{
    const LocalZone zone("Europe/Berlin");
    if (!QTimeZone::systemTimeZone().hasTransitions())
        GTEST_SKIP() << "no zone data here";
    // The clocks go forward on 31 March 2024 at 02:00 and back on 27 October at 03:00.
    for (const QDateTime &now :
         {QDateTime(QDate(2024, 3, 31), QTime(1, 30)), QDateTime(QDate(2024, 3, 31), QTime(3, 5)),
          QDateTime(QDate(2024, 3, 31), QTime(6, 0)), QDateTime(QDate(2024, 10, 27), QTime(2, 30)),
          QDateTime(QDate(2024, 10, 27), QTime(3, 30)), QDateTime(QDate(2024, 10, 27), QTime(9, 0)),
          QDateTime(QDate(2024, 7, 1), QTime(12, 0))}) {
        ASSERT_TRUE(now.isValid());
        ExpectSameAsElapsedMinutes(now, StartsBefore(now, 10));
    }
    // A start two hours before 03:30 on the day the clocks go back: three hours have passed.
    const QDateTime afterChange(QDate(2024, 10, 27), QTime(3, 30));
    EXPECT_EQ(ElapsedMinutesAt(afterChange)(QStringLiteral("2024年10月27日01时30分00秒")), 180);
}
