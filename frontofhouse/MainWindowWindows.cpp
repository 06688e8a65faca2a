#include "frontofhouse/MainWindow.h"

#include "backoffice/GoodsWindow.h"
#include "backoffice/StockAlarmWindow.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/TableNumberWindow.h"
#include "office/StockLevel.h"

// Windows of the back office and the member desk that the menus and the tool bar open. Each
// routine is bound now and opens its window once that window is part of the program.

void MainWindow::OpenSettingsWindow() { }
void MainWindow::OpenSettingsWindowModal() { }
void MainWindow::BackupDatabase() { }
void MainWindow::RestoreDatabase() { }
void MainWindow::OpenTableNumberWindow()
{
    ShowTableNumberWindow(*this);
}
void MainWindow::OpenBillViewerWindow() { }
void MainWindow::OpenGoodsWindow()
{
    ShowGoodsWindow();
}
void MainWindow::OpenPrizeManagementWindow() { }
void MainWindow::OpenMemberWindow() { }
void MainWindow::OpenCardChangeWindow() { }
void MainWindow::OpenPointsRedemptionWindow() { }
void MainWindow::OpenStockAlarmWindow()
{
    ShowStockAlarmWindow();
}
void MainWindow::OpenPermissionWindow() { }
void MainWindow::OpenAboutWindow() { }

// The stock check at start-up opens the stock-alarm window when goods run low.
void MainWindow::OpenStockAlarmIfStockLow()
{
    if (LowStockWarningDue(sharedDatabase.数据库连接1, currentSettings))
        ShowStockAlarmWindow();
}
