/*
 * Tests the dining time-out watch that RefreshTableListAndTimeouts runs over the table floor. Each
 * case sets a table's stored status, start time and limit in hours, refreshes, then checks the
 * picture index, the list item's roles, the status written back to storage, the message area and
 * the alarm sounds. A refresh writes the timed-out status, but it names a table in the message,
 * with one alarm, only if the table was already timed out when that refresh began. Later tests
 * cover the first refresh as the window opens, several tables in one message, the alarm setting, a
 * raised limit and the table text colour.
 */
#include "TableFloorFixture.h"

#include "data/Settings.h"

namespace {

constexpr qint64 minute = 60;
const QString noDateTime = QStringLiteral("none"); // marks a start that is no DateTimeText

struct WatchCase
{
    const char *name;
    QString status;
    QString limitHours;
    // Minutes are whole: 120 * minute + 59 counts as 120 minutes, so a 2-hour limit is not passed.
    // A value of -1 stores noDateTime instead of a start time, and a negative value other than -1
    // gives a start in the future.
    qint64 secondsAgo;
    // Picture index expected after the refresh; -1 means the item has no icon at all.
    int picture;
    QString storedAfter;
    // Whether this refresh must name table 5 in the message and sound exactly one alarm.
    bool listed;
};

} // namespace

TEST_F(TableFloor, time_out_rules_at_chosen_moments)
{
    const WatchCase cases[] = {
        {"exactly at the limit", "使用中", "2", 120 * minute, 1, "使用中", false},
        {"seconds are truncated", "使用中", "2", 120 * minute + 59, 1, "使用中", false},
        {"one minute past: written, not yet listed", "使用中", "2", 121 * minute, 2, "超时了",
         false},
        {"already timed out: listed", "超时了", "2", 121 * minute, 2, "超时了", true},
        {"raised limit: in use again", "超时了", "3", 121 * minute, 1, "使用中", false},
        {"half hours", "使用中", "1.5", 90 * minute, 1, "使用中", false},
        {"half hours, one minute past", "使用中", "1.5", 91 * minute, 2, "超时了", false},
        {"empty limit", "使用中", "", 1 * minute, 2, "超时了", false},
        {"limit 0", "使用中", "0", 1 * minute, 2, "超时了", false},
        {"limit 0, under a minute", "使用中", "0", 59, 1, "使用中", false},
        {"start in the future", "使用中", "0", -5 * minute, 1, "使用中", false},
        {"no start time counts 0 minutes", "使用中", "0", -1, 1, "使用中", false},
        {"timed out without a start time", "超时了", "0", -1, 1, "使用中", false},
        {"vacant", "虚席以待", "0", 500 * minute, 0, "虚席以待", false},
        {"reserved", "预留中", "0", 500 * minute, 3, "预留中", false},
        {"disabled", "停用中", "0", 500 * minute, 4, "停用中", false},
        {"unknown status", "维修中", "0", 500 * minute, -1, "维修中", false},
    };
    OpenMainWindow();
    for (const WatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString start = c.secondsAgo == -1 ? noDateTime : StartedAgo(c.secondsAgo);
        SetTable(5, c.status, start, QStringLiteral("2024030001"));
        currentSettings.diningTimeLimitHours = c.limitHours;
        // An old message is seeded so that finding it unchanged proves the refresh wrote nothing.
        window->FormForTests()->消息提示编辑框->setPlainText(QStringLiteral("旧消息"));
        // Cleared for each case so that only this refresh's alarms are counted.
        sounds.clear();

        window->RefreshTableListAndTimeouts();

        EXPECT_EQ(Picture(5), c.picture);
        EXPECT_EQ(TableItem(5)->icon().isNull(), c.picture == -1);
        // The item keeps the status that was read before the refresh, not the one written back, so
        // "one minute past" still shows in use here and is not listed.
        EXPECT_EQ(TableItem(5)->data(tableListStatusRole).toString(), c.status);
        EXPECT_EQ(TableItem(5)->data(tableListTimeRole).toString(), start);
        EXPECT_EQ(StoredStatus(5), c.storedAfter);
        // A case is listed only when the stored status was already timed out, as in "already timed
        // out: listed".
        EXPECT_EQ(MessageArea(), c.listed ? QStringLiteral("桌号：5,已经超时!") : "旧消息");
        EXPECT_EQ(sounds.size(), c.listed ? 1 : 0);
    }
}

TEST_F(TableFloor, a_table_timed_out_now_is_named_at_the_next_refresh_with_the_alarm)
{
    SetTable(5, TableInUse, StartedAgo(121 * minute));
    // That opening refresh writes the timed-out status but does not name the table, because the
    // table was in use when the refresh began.
    OpenMainWindow(); // the first refresh runs as the window opens

    EXPECT_EQ(Picture(5), 2);
    EXPECT_EQ(StoredStatus(5), TableTimedOut);
    EXPECT_EQ(MessageArea(), QString());
    EXPECT_TRUE(sounds.isEmpty());

    window->RefreshTableListAndTimeouts();
    EXPECT_EQ(MessageArea(), QStringLiteral("桌号：5,已经超时!"));
    EXPECT_EQ(sounds, QVector<StoredSound>{StoredSound::TimeoutAlarm});

    // The alarm sounds at every refresh while the table stays timed out.
    window->RefreshTableListAndTimeouts();
    EXPECT_EQ(sounds.size(), 2);
}

TEST_F(TableFloor, names_every_timed_out_table_in_one_message_and_one_alarm)
{
    // Tables are set as 7, 3, 4, yet the message names them in ascending order. Table 4, 10
    // minutes in, is under the limit and left out.
    SetTable(7, TableTimedOut, StartedAgo(300 * minute));
    SetTable(3, TableTimedOut, StartedAgo(200 * minute));
    SetTable(4, TableInUse, StartedAgo(10 * minute));
    OpenMainWindow();

    EXPECT_EQ(MessageArea(), QStringLiteral("桌号：3,7,已经超时!"));
    // Two tables still give a single alarm.
    EXPECT_EQ(sounds.size(), 1);
}

TEST_F(TableFloor, with_the_alarm_off_the_message_shows_without_sound)
{
    // Stored as the text "假"; with it the alarm does not sound but the message still shows.
    SetSetting(QStringLiteral("托盘提示"), QStringLiteral("假"));
    SetTable(5, TableTimedOut, StartedAgo(200 * minute));
    OpenMainWindow();

    EXPECT_EQ(MessageArea(), QStringLiteral("桌号：5,已经超时!"));
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(TableFloor, raising_the_limit_writes_in_use_back_and_keeps_the_last_message)
{
    SetTable(5, TableTimedOut, StartedAgo(150 * minute));
    OpenMainWindow();
    ASSERT_EQ(MessageArea(), QStringLiteral("桌号：5,已经超时!"));
    sounds.clear();

    currentSettings.diningTimeLimitHours = QStringLiteral("3");
    // RefreshFloor runs the same watch, so the table list and the seat list are refreshed
    // together.
    window->RefreshFloor();

    EXPECT_EQ(Picture(5), 1);
    EXPECT_EQ(StoredStatus(5), TableInUse);
    // Going back to in use does not clear the message, which stays as the last refresh that named
    // a table left it.
    EXPECT_EQ(MessageArea(), QStringLiteral("桌号：5,已经超时!"));
    EXPECT_TRUE(sounds.isEmpty());
    // Both lists come from the one watch: the seat list shows what it wrote at once.
    EXPECT_EQ(SeatList()->topLevelItem(4)->text(2), TableInUse);
}

// The stored number packs red in the lowest byte, green in the next and blue in the third: 65280
// is 0xFF00, pure green. "16711680.9" must give pure blue, so the fraction is dropped rather than
// rounded. Empty or non-numeric text gives black.
TEST_F(TableFloor, table_text_colour_is_a_windows_colour_number)
{
    const struct
    {
        const char *stored;
        QColor colour;
    } cases[] = {
        {"0", QColor(0, 0, 0)},
        {"255", QColor(255, 0, 0)},
        {"65280", QColor(0, 255, 0)},
        {"16711680.9", QColor(0, 0, 255)},
        {"8421504", QColor(128, 128, 128)},
        {"", QColor(0, 0, 0)},
        {"abc", QColor(0, 0, 0)},
    };
    OpenMainWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        currentSettings.tableTextColour = QString::fromUtf8(c.stored);
        window->RefreshTableListAndTimeouts();
        // Checks every row, so an empty list cannot pass this case.
        ASSERT_GT(TableList()->count(), 0);
        for (int row = 0; row < TableList()->count(); ++row)
            EXPECT_EQ(TableList()->item(row)->foreground().color(), c.colour);
    }
}
