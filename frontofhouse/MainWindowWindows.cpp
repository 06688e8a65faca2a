#include "frontofhouse/MainWindow.h"

#include "frontofhouse/TableNumberWindow.h"

#include "backoffice/AboutWindow.h"

// Windows of the back office and the member desk that the menus and the tool bar open. Each
// routine is bound now and opens its window once that window is part of the program.

void MainWindow::OpenSettingsWindow() { }
void MainWindow::OpenSettingsWindowModal() { }
void MainWindow::OpenTableNumberWindow()
{
    ShowTableNumberWindow(*this);
}
void MainWindow::OpenBillViewerWindow() { }
void MainWindow::OpenGoodsWindow() { }
void MainWindow::OpenPrizeManagementWindow() { }
void MainWindow::OpenMemberWindow() { }
void MainWindow::OpenCardChangeWindow() { }
void MainWindow::OpenPointsRedemptionWindow() { }
void MainWindow::OpenStockAlarmWindow() { }
void MainWindow::OpenPermissionWindow() { }
void MainWindow::OpenAboutWindow()
{
    ShowAboutWindow(this);
}

// The stock check at start-up opens the stock-alarm window when goods run low.
void MainWindow::OpenStockAlarmIfStockLow() { }
