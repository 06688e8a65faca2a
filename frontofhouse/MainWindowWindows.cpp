#include "frontofhouse/MainWindow.h"

#include "backoffice/AboutWindow.h"
#include "backoffice/BillViewerWindow.h"
#include "backoffice/CardChangeWindow.h"
#include "backoffice/GoodsWindow.h"
#include "backoffice/MemberWindow.h"
#include "backoffice/PermissionWindow.h"
#include "backoffice/PointsRedemptionWindow.h"
#include "backoffice/PrizeManagementWindow.h"
#include "backoffice/SettingsWindow.h"
#include "backoffice/StockAlarmWindow.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/TableNumberWindow.h"
#include "office/StockLevel.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QPointer>

// Windows of the back office and the member desk that the menus and the tool bar open. Each
// routine is bound now and opens its window once that window is part of the program.

namespace {

SettingsWindow *LoadSettingsFor(MainWindow &window)
{
    QPointer<MainWindow> owner = &window;
    return LoadSettingsWindow(&window, [owner] {
        if (owner)
            owner->RefreshTableListAndTimeouts();
    });
}

} // namespace

void MainWindow::OpenSettingsWindow()
{
    SettingsWindow *settings = LoadSettingsFor(*this);
    settings->show();
    BringToFront(settings);
}
void MainWindow::OpenSettingsWindowModal()
{
    RunModal(LoadSettingsFor(*this));
}
void MainWindow::OpenTableNumberWindow()
{
    ShowTableNumberWindow(*this, [this] { RefreshFloor(); });
}
void MainWindow::OpenBillViewerWindow()
{
    ShowBillViewerWindow();
}
void MainWindow::OpenGoodsWindow()
{
    ShowGoodsWindow();
}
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
void MainWindow::OpenStockAlarmWindow()
{
    ShowStockAlarmWindow();
}
void MainWindow::OpenPermissionWindow()
{
    ShowPermissionWindow(this);
}
void MainWindow::OpenAboutWindow()
{
    ShowAboutWindow(this);
}

// The stock check at start-up opens the stock-alarm window when goods run low.
void MainWindow::OpenStockAlarmIfStockLow()
{
    if (LowStockWarningDue(sharedDatabase.数据库连接1, currentSettings))
        ShowStockAlarmWindow();
}
