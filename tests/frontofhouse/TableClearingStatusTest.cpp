/*
 * Drives the three table-status actions on table 6 from each stored status. Each case checks the
 * stored status afterwards and the single information message when a change is refused. It also
 * checks that the floor list and the panel label show the stored status at once. Two further tests
 * cover releasing a table just disabled from the same panel, and a change made from a panel whose
 * shown status no longer matches the database, which must write nothing.
 */
#include "TableClearingFixture.h"

#include "platform/MessageBox.h"

namespace {

// PrintTo indexes its names by the enumerator's value, so the order here must match that array.
enum class Change { Disable, Reserve, Release };

struct StatusCase
{
    const char *shown;
    Change change;
    const char *after; // stored status afterwards
    // an empty text means no message box may appear
    const char *message; // "" for none
};

void PrintTo(const StatusCase &c, std::ostream *out)
{
    // Gives a parameter a readable name in failure output, for example "reserve when 停用中".
    const char *names[] = {"disable", "reserve", "release"};
    *out << names[int(c.change)] << " when " << c.shown;
}

// The one refusal text that every refused case expects.
const char *const refused = "当前状态无法更改，只有预留和停用才可以操作";

class StatusChange : public TableClearingTest, public ::testing::WithParamInterface<StatusCase>
{
protected:
    QAction *Entry(Change change) const
    {
        switch (change) {
        case Change::Disable:
            return window->FormForTests()->停用状态菜单项;
        case Change::Reserve:
            return window->FormForTests()->预留状态菜单项;
        case Change::Release:
            return window->FormForTests()->闲置状态菜单项;
        }
        // Not reached for the three enumerators; it keeps every path returning a value.
        return nullptr;
    }
};

TEST_P(StatusChange, follows_the_status_the_panel_shows)
{
    const StatusCase &c = GetParam();
    // Stored before the window opens, so the floor and panel load this status.
    SetStatus(6, QString::fromUtf8(c.shown));
    // A timed-out table long enough ago that the floor's time-out watch keeps it so.
    const QString start = QString::fromUtf8(c.shown) == QStringLiteral("超时了")
        ? QStringLiteral("2024年05月06日09时00分00秒")
        : QStringLiteral("2024年05月06日12时00分00秒");
    Exec(QStringLiteral("UPDATE 桌台 SET 时间 = ? WHERE 桌号 = 6"), {start});
    OpenMainWindow();
    // Makes table 6 current, so the panel shows the status that the action is judged against.
    Select(6);

    Entry(c.change)->trigger();

    EXPECT_EQ(Status(6), QString::fromUtf8(c.after));
    const QString message = QString::fromUtf8(c.message);
    if (message.isEmpty()) {
        EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastMessage().toStdString();
    } else {
        ASSERT_EQ(dialogs.Messages().size(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, message);
        EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
    }
    // The floor and the selected table's panel show the stored status at once.
    EXPECT_EQ(window->FormForTests()->隐藏座号列表框->topLevelItem(5)->text(2),
              QString::fromUtf8(c.after));
    // 标签2 is the panel's status label; it and column 2 of the sixth seat row, which is table 6,
    // must both match the stored status.
    EXPECT_EQ(window->FormForTests()->标签2->text(), QString::fromUtf8(c.after));
}

// From vacant, only disable and reserve succeed; disabled and reserved tables can only be
// released; in-use and timed-out tables refuse every change with the message; a 维修中 table keeps
// its status and shows no message for any change.
INSTANTIATE_TEST_SUITE_P(Table, StatusChange,
                         ::testing::Values(StatusCase{"虚席以待", Change::Disable, "停用中", ""},
                                           StatusCase{"虚席以待", Change::Reserve, "预留中", ""},
                                           StatusCase{"虚席以待", Change::Release, "虚席以待",
                                                      refused},
                                           StatusCase{"停用中", Change::Disable, "停用中", refused},
                                           StatusCase{"停用中", Change::Reserve, "停用中", refused},
                                           StatusCase{"停用中", Change::Release, "虚席以待", ""},
                                           StatusCase{"预留中", Change::Disable, "预留中", refused},
                                           StatusCase{"预留中", Change::Reserve, "预留中", refused},
                                           StatusCase{"预留中", Change::Release, "虚席以待", ""},
                                           StatusCase{"使用中", Change::Disable, "使用中", refused},
                                           StatusCase{"使用中", Change::Reserve, "使用中", refused},
                                           StatusCase{"使用中", Change::Release, "使用中", refused},
                                           StatusCase{"超时了", Change::Disable, "超时了", refused},
                                           StatusCase{"超时了", Change::Reserve, "超时了", refused},
                                           StatusCase{"超时了", Change::Release, "超时了", refused},
                                           StatusCase{"维修中", Change::Disable, "维修中", ""},
                                           StatusCase{"维修中", Change::Reserve, "维修中", ""},
                                           StatusCase{"维修中", Change::Release, "维修中", ""}));

// Disables and then releases without selecting again: the panel must already show 停用中, or by the
// case table the release would be judged from vacant and refused.
TEST_F(TableClearingTest, a_disabled_table_is_released_at_once_from_the_panel_it_left)
{
    OpenMainWindow();
    Select(6);
    window->FormForTests()->停用状态菜单项->trigger();
    EXPECT_EQ(window->FormForTests()->标签2->text(), QStringLiteral("停用中"));
    window->FormForTests()->闲置状态菜单项->trigger();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastMessage().toStdString();
    EXPECT_EQ(Status(6), QStringLiteral("虚席以待"));
    EXPECT_EQ(window->FormForTests()->标签2->text(), QStringLiteral("虚席以待"));
}

TEST_F(TableClearingTest, a_status_change_on_a_stale_panel_writes_nothing)
{
    OpenMainWindow();
    Select(6);
    // Opened meanwhile while the panel still shows the table vacant.
    SetStatus(6, QStringLiteral("使用中"));

    // The panel still shows vacant, which allows a disable, but the stored row is in use, so the
    // write must fail with 修改状态失败 and leave the row as it was.
    window->FormForTests()->停用状态菜单项->trigger();

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("修改状态失败")});
    EXPECT_EQ(Status(6), QStringLiteral("使用中"));
}

} // namespace
