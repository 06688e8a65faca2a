/*
 * Checks that the main window disables exactly the menu items and tool-bar entries whose
 * permission flag the current user lacks, and leaves every other action enabled. Each case sets
 * the account's flag text, opens the window, and then walks the flags in order. Two lookup tables
 * map each flag to its menu item and its tool-bar entry. Every action found that way is recorded,
 * so a second pass can require all remaining actions of the tool bar and the listed menus to stay
 * enabled.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include <QMenu>
#include <set>

namespace {

// The menu item of each right, flag 1 first (nullptr: the right governs no menu item).
QAction *MenuItemOf(Ui::MainWindow *ui, int flag)
{
    // Fourteen entries indexed by flag - 1: flag 1 gives 桌号管理菜单项, flag 13 gives 权限管理菜单项, and flag
    // 14 gives nullptr, so the test checks no menu item for it.
    QAction *items[] = {ui->桌号管理菜单项,   ui->设置管理菜单项,
                        ui->备份数据库菜单项, ui->恢复数据库菜单项,
                        ui->压缩数据库菜单项, ui->账单查看菜单项,
                        ui->商品管理菜单项,   ui->奖品管理菜单项,
                        ui->开卡菜单项,       ui->换卡补卡菜单项,
                        ui->积分兑换菜单项,   ui->库存报警菜单项,
                        ui->权限管理菜单项,   nullptr};
    return items[flag - 1];
}

// The tool-bar entry of each right, flag 1 first (nullptr: none).
QAction *ToolbarEntryOf(Ui::MainWindow *ui, int flag)
{
    // Indexed the same way: flag 2 gives 设置工具按钮 and flag 14 gives 桌号管理工具按钮, so flag 14 governs a
    // tool-bar entry but no menu item.
    QAction *entries[] = {nullptr,
                          ui->设置工具按钮,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          ui->商品管理工具按钮,
                          nullptr,
                          ui->开卡工具按钮,
                          ui->换卡工具按钮,
                          ui->兑换工具按钮,
                          nullptr,
                          nullptr,
                          ui->桌号管理工具按钮};
    return entries[flag - 1];
}

// Whether the action was left enabled. A hidden action always reports itself disabled, so it
// is shown for a moment to ask.
bool IsLeftEnabled(QAction *action)
{
    if (action->isVisible())
        return action->isEnabled();
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    // Restores the hidden state, so the later visibility checks and the window itself see the
    // action as it was.
    action->setVisible(false);
    return enabled;
}

// One parameter set: a readable case name, the raw flag text stored for the account, and the flags
// whose actions must end up disabled.
struct PermissionCase
{
    const char *name;
    const char *flagsText; // the account's 操作权限
    std::set<int> deniedFlags;
};

// Lets googletest print the case by name and flag text in failure messages, instead of as raw
// bytes.
void PrintTo(const PermissionCase &c, std::ostream *out)
{
    *out << c.name << " (" << c.flagsText << ")";
}

class PermissionTest : public MainWindowTest, public ::testing::WithParamInterface<PermissionCase>
{
};

// Every flag from 1 to permissionItemCount, for cases where the stored text denies them all.
std::set<int> AllFlags()
{
    std::set<int> all;
    for (int flag = 1; flag <= permissionItemCount; ++flag)
        all.insert(flag);
    return all;
}

} // namespace

TEST_P(PermissionTest, disables_exactly_the_denied_menu_items_and_tool_bar_entries)
{
    const PermissionCase &c = GetParam();
    // Set before the window opens, because opening is where the window reads the permissions.
    currentUser.permissions = SplitPermissionFlags(QString::fromUtf8(c.flagsText));
    MainWindow *w = OpenMainWindow();

    // Every action a flag governs, so the check of the other actions below can skip it.
    std::set<QAction *> governed;
    for (int flag = 1; flag <= permissionItemCount; ++flag) {
        const bool denied = c.deniedFlags.count(flag) > 0;
        if (QAction *item = MenuItemOf(w->FormForTests(), flag)) {
            EXPECT_EQ(IsLeftEnabled(item), !denied) << "menu item of flag " << flag;
            governed.insert(item);
        }
        if (QAction *entry = ToolbarEntryOf(w->FormForTests(), flag)) {
            EXPECT_EQ(IsLeftEnabled(entry), !denied) << "tool-bar entry of flag " << flag;
            governed.insert(entry);
        }
    }
    // Nothing else is ever disabled: 退出系统, 帮助文档, the pop-up and tray menus, the other
    // tool-bar entries.
    QList<QAction *> others = w->FormForTests()->工具条1->actions();
    // These menus and the tool bar hold every action that must stay enabled whatever the flags
    // say.
    for (QMenu *menu : {w->FormForTests()->系统设置菜单, w->FormForTests()->基本信息菜单,
                        w->FormForTests()->会员管理菜单, w->FormForTests()->库存管理菜单,
                        w->FormForTests()->清台菜单, w->FormForTests()->管理员菜单,
                        w->FormForTests()->帮助文档菜单, w->FormForTests()->托盘菜单})
        others += menu->actions();
    for (QAction *action : others) {
        if (!governed.count(action)) {
            EXPECT_TRUE(IsLeftEnabled(action)) << action->text().toStdString();
        }
    }
}

// In five_flags_only, "1|1|0|1|1|" allows flags 1, 2, 4 and 5, denies 3, and denies 6 to 14
// because they are missing. Values 2 and -1 allow. Text, an empty field, 0.0 and 0.00000001 deny,
// while 0.0000002 allows.
INSTANTIATE_TEST_SUITE_P(
    Flags, PermissionTest,
    ::testing::Values(
        PermissionCase{"all_granted", "1|1|1|1|1|1|1|1|1|1|1|1|1|1|", {}},
        PermissionCase{"all_zero", "0|0|0|0|0|0|0|0|0|0|0|0|0|0|", AllFlags()},
        PermissionCase{"nothing_stored", "", AllFlags()},
        PermissionCase{"five_flags_only", "1|1|0|1|1|", {3, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        PermissionCase{"two_and_minus_one_allow", "2|-1|1|1|1|1|1|1|1|1|1|1|1|1|", {}},
        PermissionCase{
            "text_empty_and_tiny_deny", "1|1|1|1|1|1|abc||0.00000001|1|1|1|1|0.0|", {7, 8, 9, 14}},
        PermissionCase{"small_but_not_zero_allows", "0.0000002|1|1|1|1|1|1|1|1|1|1|1|1|1|", {}}),
    [](const ::testing::TestParamInfo<PermissionCase> &info) { return info.param.name; });
