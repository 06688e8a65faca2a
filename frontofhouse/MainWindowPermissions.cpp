#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/SignedInUser.h"

namespace {

// What each right governs: a menu item and, for some, a tool-bar entry (nullptr: none).
struct Gate
{
    PermissionItem item;
    QAction *Ui::MainWindow::*menuItem;
    QAction *Ui::MainWindow::*toolbarEntry;
};

const Gate gates[] = {
    {PermissionItem::PermTableNumberMenu, &Ui::MainWindow::桌号管理菜单项, nullptr},
    // The tool-bar entry 设置 opens the same settings window (mail password, database
    // initialisation), so the same right governs it.
    {PermissionItem::PermSettings, &Ui::MainWindow::设置管理菜单项, &Ui::MainWindow::设置工具按钮},
    {PermissionItem::PermBackup, &Ui::MainWindow::备份数据库菜单项, nullptr},
    {PermissionItem::PermRestore, &Ui::MainWindow::恢复数据库菜单项, nullptr},
    {PermissionItem::PermCompact, &Ui::MainWindow::压缩数据库菜单项, nullptr},
    {PermissionItem::PermBillViewer, &Ui::MainWindow::账单查看菜单项, nullptr},
    {PermissionItem::PermGoods, &Ui::MainWindow::商品管理菜单项, &Ui::MainWindow::商品管理工具按钮},
    {PermissionItem::PermPrizes, &Ui::MainWindow::奖品管理菜单项, nullptr},
    {PermissionItem::PermIssueCard, &Ui::MainWindow::开卡菜单项, &Ui::MainWindow::开卡工具按钮},
    {PermissionItem::PermChangeCard, &Ui::MainWindow::换卡补卡菜单项,
     &Ui::MainWindow::换卡工具按钮},
    {PermissionItem::PermRedeem, &Ui::MainWindow::积分兑换菜单项, &Ui::MainWindow::兑换工具按钮},
    {PermissionItem::PermStockAlarm, &Ui::MainWindow::库存报警菜单项, nullptr},
    {PermissionItem::PermAccounts, &Ui::MainWindow::权限管理菜单项, nullptr},
    {PermissionItem::PermTableNumberTool, nullptr, &Ui::MainWindow::桌号管理工具按钮},
};

} // namespace

void MainWindow::ApplyPermissions()
{
    // Only ever disables: a right granted later takes effect at the next sign-in.
    for (const Gate &gate : gates) {
        if (IsPermitted(currentUser.permissions, gate.item))
            continue;
        if (gate.menuItem)
            (ui.get()->*gate.menuItem)->setEnabled(false);
        if (gate.toolbarEntry)
            (ui.get()->*gate.toolbarEntry)->setEnabled(false);
    }
}
