#include "sales/TableStatus.h"
#include "sales/TimeoutWatch.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeoutMessage, names_every_table_followed_by_a_comma)
{
    EXPECT_EQ(TimeoutMessage({}), QStringLiteral("桌号：已经超时!"));
    EXPECT_EQ(TimeoutMessage({QStringLiteral("5")}), QStringLiteral("桌号：5,已经超时!"));
    EXPECT_EQ(TimeoutMessage({QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12")}),
              QStringLiteral("桌号：3,7,12,已经超时!"));
}

// Two hours: a table is past it from 121 minutes, never at 120.
TEST(TimeoutMessage, a_table_is_named_once_it_is_read_timed_out_past_the_limit)
{
    const double limit = TimeLimitMinutes(QStringLiteral("2"));
    ASSERT_EQ(limit, 120);
    const struct
    {
        const QString status;
        qint64 minutes;
        int picture;
        QString written;
        bool listed;
    } cases[] = {
        {TableInUse, 120, 1, {}, false},
        // Timed out now, named at the next refresh.
        {TableInUse, 121, 2, TableTimedOut, false},
        {TableTimedOut, 121, 2, {}, true},
        // The limit was raised: in use again, not named.
        {TableTimedOut, 120, 1, TableInUse, false},
        {TableVacant, 500, 0, {}, false},
        {TableReserved, 500, 3, {}, false},
        {TableDisabled, 500, 4, {}, false},
        {QStringLiteral("清洁中"), 500, -1, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString() + " " + std::to_string(c.minutes));
        const WatchedTable watched = WatchTable(c.status, c.minutes, limit);
        EXPECT_EQ(watched.picture, c.picture);
        EXPECT_EQ(watched.statusToWrite, c.written);
        EXPECT_EQ(watched.listed, c.listed);
    }
}

TEST(TimeoutMessage, limits_and_dining_times_as_shown)
{
    EXPECT_EQ(TimeLimitMinutes(QStringLiteral("1.5")), 90);
    EXPECT_EQ(TimeLimitMinutes(QString()), 0);
    EXPECT_EQ(TimeLimitMinutes(QStringLiteral("两")), 0);
    // No limit set: every table in use is past it after its first minute.
    EXPECT_FALSE(IsPastTimeLimit(0, 0));
    EXPECT_TRUE(IsPastTimeLimit(1, 0));
    EXPECT_EQ(ElapsedTimeText(0), QStringLiteral("0小时0分钟"));
    EXPECT_EQ(ElapsedTimeText(125), QStringLiteral("2小时5分钟"));
    EXPECT_EQ(ElapsedTimeText(1440), QStringLiteral("24小时0分钟"));
}

} // namespace
