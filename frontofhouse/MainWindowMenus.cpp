/*
 * Wires each menu action's triggered signal to a window routine. The bind lambda takes a pointer
 * to a member without arguments, so each entry is one line. The table entries act on the table the
 * floor has selected. The system entries either open windows or run database work.
 */
#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "platform/MessageBox.h"

void MainWindow::ConnectMenus()
{
    const auto bind = [this](QAction *item, void (MainWindow::*routine)()) {
        connect(item, &QAction::triggered, this, routine);
    };
    bind(ui->设置管理菜单项, &MainWindow::OpenSettingsWindow);
    bind(ui->备份数据库菜单项, &MainWindow::BackupDatabase);
    bind(ui->恢复数据库菜单项, &MainWindow::RestoreDatabase);
    // This entry only tells the user that the feature does not exist.
    bind(ui->压缩数据库菜单项, &MainWindow::ReportNoCompact);
    bind(ui->退出系统菜单项, &MainWindow::ConfirmExit);

    bind(ui->桌号管理菜单项, &MainWindow::OpenTableNumberWindow);
    bind(ui->账单查看菜单项, &MainWindow::OpenBillViewerWindow);
    bind(ui->商品管理菜单项, &MainWindow::OpenGoodsWindow);
    bind(ui->奖品管理菜单项, &MainWindow::OpenPrizeManagementWindow);

    bind(ui->开卡菜单项, &MainWindow::OpenMemberWindow);
    bind(ui->换卡补卡菜单项, &MainWindow::OpenCardChangeWindow);
    bind(ui->积分兑换菜单项, &MainWindow::OpenPointsRedemptionWindow);

    bind(ui->库存报警菜单项, &MainWindow::OpenStockAlarmWindow);

    // These are the entries of the floor's pop-up menu, so they act on the table made current by
    // the right-click.
    bind(ui->换台菜单项, &MainWindow::ChangeTableMenuClicked);
    bind(ui->清台菜单项, &MainWindow::ClearTableMenuClicked);
    bind(ui->打印菜单项, &MainWindow::PrintMenuClicked);
    bind(ui->闲置状态菜单项, &MainWindow::ReleaseTable);
    bind(ui->预留状态菜单项, &MainWindow::ReserveTable);
    bind(ui->停用状态菜单项, &MainWindow::DisableTable);
    bind(ui->罚金菜单项, &MainWindow::PenaltyMenuClicked);

    bind(ui->权限管理菜单项, &MainWindow::OpenPermissionWindow);
    bind(ui->帮助文档菜单项, &MainWindow::OpenAboutWindow);

    bind(ui->显示窗口菜单项, &MainWindow::ShowMainWindow);
    bind(ui->隐藏窗口菜单项, &MainWindow::HideMainWindow);
    // Unlike 退出系统菜单项, which goes through ConfirmExit, this entry asks nothing before ending.
    bind(ui->退出菜单项, &MainWindow::ExitNow);
}

void MainWindow::ReportNoCompact()
{
    ShowMessage(QStringLiteral("没有此功能"));
}
