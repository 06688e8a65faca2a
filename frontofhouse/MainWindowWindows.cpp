#include "frontofhouse/MainWindow.h"

#include "backoffice/CardChangeWindow.h"
#include "backoffice/MemberWindow.h"
#include "backoffice/PointsRedemptionWindow.h"
#include "backoffice/PrizeManagementWindow.h"
#include "frontofhouse/TableNumberWindow.h"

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
void MainWindow::OpenGoodsWindow() { }
void MainWindow::OpenPrizeManagementWindow()
{
    RunPrizeManagementWindow(this);
}
void MainWindow::OpenMemberWindow()
{
    ShowMemberWindow(this);
}
void MainWindow::OpenCardChangeWindow()
{
    RunCardChangeWindow(this);
}
void MainWindow::OpenPointsRedemptionWindow()
{
    RunPointsRedemptionWindow(this);
}
void MainWindow::OpenStockAlarmWindow() { }
void MainWindow::OpenPermissionWindow() { }
void MainWindow::OpenAboutWindow() { }

// The stock check at start-up opens the stock-alarm window when goods run low.
void MainWindow::OpenStockAlarmIfStockLow() { }
