#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/Booleans.h"
#include "data/DateTimeText.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/FloorLists.h"
#include "frontofhouse/OpenTableWindow.h"
#include "frontofhouse/PurchaseWindow.h"
#include "frontofhouse/TableTextColour.h"
#include "frontofhouse/TimeoutAlarm.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"
#include "sales/FloorWatch.h"
#include "sales/TableStatus.h"
#include "sales/TimeoutWatch.h"

#include <QPointer>

// The table floor: its two lists, their refresh and the clicks on them.

void MainWindow::ConnectFloorEvents()
{
    connect(ui->刷新按钮, &QPushButton::clicked, this, &MainWindow::RefreshFloor);
    connect(&监视时钟, &QTimer::timeout, this, &MainWindow::MonitorTimerTick);
    connect(ui->隐藏座号列表框, &QTreeWidget::currentItemChanged, this, &MainWindow::SelectTable);
    connect(ui->房间列表框1, &QListWidget::currentRowChanged, this,
            &MainWindow::TableListItemSelected);
    connect(ui->房间列表框1, &QListWidget::itemDoubleClicked, this,
            &MainWindow::TableListDoubleClicked);
    connect(ui->房间列表框1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) {
                tableListMenuPosition = ui->房间列表框1->viewport()->mapToGlobal(position);
                TableListRightClicked();
            });
    connect(ui->超级列表框1, &QTreeWidget::currentItemChanged, this,
            &MainWindow::SelectCurrentBill);
}

void MainWindow::RefreshTableListAndTimeouts()
{
    // One read, watch and write of 桌台 fills both lists, so they show the same statuses.
    const FloorTables floor
        = WatchFloorTables(sharedDatabase.数据库连接1, CurrentDateTime(),
                           TimeLimitMinutes(currentSettings.diningTimeLimitHours));
    UpdateTableList(ui->房间列表框1, floor,
                    TableTextColourFromText(currentSettings.tableTextColour));
    UpdateSeatList(ui->隐藏座号列表框, floor);
    shownFloor = floor;
    seatListRead = floor.read;
    const QStringList &timedOut = floor.timedOut;
    // Without a timed-out table the message area keeps its last text.
    if (timedOut.isEmpty())
        return;
    // The same tables a minute later leave the text, its layout and its scroll position as
    // they are.
    const QString message = TimeoutMessage(timedOut);
    if (ui->消息提示编辑框->toPlainText() != message)
        ui->消息提示编辑框->setPlainText(message);
    if (IsTrueText(currentSettings.timeoutAlarmEnabled))
        SoundTimeoutAlarm();
}

bool MainWindow::FillSeatList()
{
    const FloorTables floor = ReadFloorTables(sharedDatabase.数据库连接1);
    UpdateSeatList(ui->隐藏座号列表框, floor);
    shownFloor = floor;
    seatListRead = floor.read;
    return floor.read;
}

void MainWindow::ReloadSeatList()
{
    ConnectSharedDatabaseOrTell();
    FillSeatList();
}

void MainWindow::RefreshFloor()
{
    // The connection failure message waits for the cashier while the clock keeps
    // ticking.
    ReentryGuard guard(floorRefreshing);
    if (!guard)
        return;
    ConnectSharedDatabaseOrTell();
    RefreshTableListAndTimeouts();
    ShowSelectedTableAgain();
}

void MainWindow::TableListItemSelected()
{
    const int row = ui->房间列表框1->currentRow();
    QTreeWidgetItem *seat = row >= 0 ? ui->隐藏座号列表框->topLevelItem(row) : nullptr;
    if (!seat)
        return;
    // Selecting the row that is current already raises no signal.
    if (ui->隐藏座号列表框->currentItem() == seat)
        SelectTable();
    else
        ui->隐藏座号列表框->setCurrentItem(seat);
}

void MainWindow::VisitChanged()
{
    ReloadSeatList();
    RefreshTableListAndTimeouts();
    ShowSelectedTableAgain();
}

void MainWindow::TableListDoubleClicked()
{
    if (!ui->隐藏座号列表框->currentItem())
        return;
    const SelectedVisit visit = CurrentVisit();
    const QString &status = visit.status;
    if (status == TableVacant || status == TableReserved) {
        // The opening's sale changes 桌台: the floor shows it at once.
        OpenOpenTableWindow(visit, [window = QPointer<MainWindow>(this)] {
            if (window)
                window->VisitChanged();
        });
        if (QTreeWidgetItem *firstBill = ui->超级列表框1->topLevelItem(0))
            ui->超级列表框1->setCurrentItem(firstBill);
        SelectCurrentBill();
    } else if (status == TableInUse || status == TableTimedOut) {
        // A purchase raises the bill: the panel shows the stored total again.
        OpenPurchaseWindow(visit, [window = QPointer<MainWindow>(this)] {
            if (window) {
                window->ReloadSeatList();
                window->LoadBillOfSerial();
                window->ShowSelectedTableAgain();
            }
        });
    } else if (status == TableDisabled) {
        ShowMessage(QStringLiteral("桌子停用中请改变当前状态在尝试"), MessageStyle::Information, {},
                    this);
    }
}

void MainWindow::TableListRightClicked()
{
    QListWidget *tableList = ui->房间列表框1;
    const QPoint local = tableList->viewport()->mapFromGlobal(tableListMenuPosition);
    QListWidgetItem *underMouse = tableList->itemAt(local);
    // Making another row current selects it through the row signal.
    if (underMouse && tableList->currentItem() != underMouse)
        tableList->setCurrentItem(underMouse);
    else
        TableListItemSelected();
    ui->清台菜单->popup(tableListMenuPosition);
}

void MainWindow::MonitorTimerTick()
{
    const QDateTime now = CurrentDateTime();
    ui->当前时间标签->setText(DateTimeText(now));
    if (now.time().second() == 0)
        RefreshFloor();
}
