#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/SignedInUser.h"

namespace {

// What each right governs: a menu item and, for some, a tool-bar entry (-1: none).
struct Gate
{
    PermissionItem item;
    QAction *Ui::MainWindow::*menuItem;
    int toolbarEntry;
};

const Gate gates[] = {
    {PermissionItem::PermTableNumberMenu, &Ui::MainWindow::桌号管理菜单项, -1},
    // The tool-bar entry 设置 opens the same settings window (mail password, database
    // initialisation), so the same right governs it.
    {PermissionItem::PermSettings, &Ui::MainWindow::设置管理菜单项, 22},
    {PermissionItem::PermBackup, &Ui::MainWindow::备份数据库菜单项, -1},
    {PermissionItem::PermRestore, &Ui::MainWindow::恢复数据库菜单项, -1},
    {PermissionItem::PermCompact, &Ui::MainWindow::压缩数据库菜单项, -1},
    {PermissionItem::PermBillViewer, &Ui::MainWindow::账单查看菜单项, -1},
    {PermissionItem::PermGoods, &Ui::MainWindow::商品管理菜单项, 10},
    {PermissionItem::PermPrizes, &Ui::MainWindow::奖品管理菜单项, -1},
    {PermissionItem::PermIssueCard, &Ui::MainWindow::开卡菜单项, 6},
    {PermissionItem::PermChangeCard, &Ui::MainWindow::换卡补卡菜单项, 7},
    {PermissionItem::PermRedeem, &Ui::MainWindow::积分兑换菜单项, 8},
    {PermissionItem::PermStockAlarm, &Ui::MainWindow::库存报警菜单项, -1},
    {PermissionItem::PermAccounts, &Ui::MainWindow::权限管理菜单项, -1},
    {PermissionItem::PermTableNumberTool, nullptr, 11},
};

} // namespace

void MainWindow::ApplyPermissions()
{
    // Only ever disables: a right granted later takes effect at the next sign-in.
    for (const Gate &gate : gates) {
        if (IsPermitted(currentUser.permissions, gate.item))
            continue;
        if (gate.menuItem)
            (ui->*gate.menuItem)->setEnabled(false);
        if (QAction *entry = ToolbarEntry(gate.toolbarEntry))
            entry->setEnabled(false);
    }
}
