#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/Booleans.h"
#include "data/DateTimeText.h"
#include "data/FloorSelection.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/FloorLists.h"
#include "frontofhouse/OpenTableWindow.h"
#include "frontofhouse/PurchaseWindow.h"
#include "frontofhouse/TableTextColour.h"
#include "frontofhouse/TimeoutAlarm.h"
#include "platform/Clock.h"
#include "platform/FittedText.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "sales/FloorWatch.h"
#include "sales/SalesQueries.h"
#include "sales/TableStatus.h"
#include "sales/TimeoutWatch.h"

#include <QPointer>

// The table floor and the selected-table panel.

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
    connect(ui->流水编号, &QLineEdit::textChanged, this, &MainWindow::LoadBillOfSerial);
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
    seatListRead = floor.read;
    return floor.read;
}

void MainWindow::ReloadSeatList()
{
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
    FillSeatList();
}

void MainWindow::RefreshFloor()
{
    // The connection failure message waits for the cashier while the clock keeps
    // ticking.
    ReentryGuard guard(floorRefreshing);
    if (!guard)
        return;
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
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

void MainWindow::SelectTable()
{
    const QTreeWidgetItem *seat = ui->隐藏座号列表框->currentItem();
    if (!seat)
        return;
    const QString status = seat->text(2);
    const QString serial = seat->text(3);
    floorSelection.selectedTableId = seat->text(0);
    floorSelection.valid = true;

    ui->标签1->setText(seat->text(1));
    ui->标签2->setText(status);
    ui->开始时间->setText(seat->text(4));
    // Writing the serial loads the visit's bills; the same serial again reloads
    // them.
    if (ui->流水编号->text() == serial)
        LoadBillOfSerial();
    else
        ui->流水编号->setText(serial);
    ui->流水->setText(serial);
    ui->押金->setText(seat->text(6));
    FitTextToLabel(ui->押金);

    if (QTreeWidgetItem *firstBill = ui->超级列表框1->topLevelItem(0))
        ui->超级列表框1->setCurrentItem(firstBill);

    elapsedTimeText = ElapsedTimeText(ElapsedMinutes(ui->开始时间->text(), CurrentDateTime()));
    if (status == TableInUse || status == TableTimedOut)
        ui->已用时标签->setText(elapsedTimeText);
    else if (status == TableVacant || status == TableDisabled || status == TableReserved)
        ui->已用时标签->clear();

    SelectCurrentBill();
}

void MainWindow::SelectCurrentBill()
{
    const QTreeWidgetItem *bill = ui->超级列表框1->currentItem();
    floorSelection.selectedBillId = bill ? bill->text(0) : QString();
    ui->合计金额->setText(bill ? bill->text(2) : QString());
    FitTextToLabel(ui->合计金额);
}

void MainWindow::LoadBillOfSerial()
{
    const QString serial = ui->流水编号->text();
    if (serial.isEmpty()) {
        ClearRowsQuietly(ui->超级列表框1);
        ClearRowsQuietly(ui->商品明细表);
        return;
    }
    // The serial is matched literally: its own "%" or "_" never reach other
    // visits' rows.
    OpenBillRowsOfSerial(sharedDatabase.记录集1, serial);
    FillBillRowList();
    OpenGoodsLinesOfSerial(sharedDatabase.记录集1, serial);
    FillBillGoodsList();
}

void MainWindow::FillBillRowList()
{
    FillBillRows(ui->超级列表框1, sharedDatabase.记录集1);
}

void MainWindow::FillBillGoodsList()
{
    FillGoodsRows(ui->商品明细表, sharedDatabase.记录集1);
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
            if (window) {
                window->ReloadSeatList();
                window->RefreshTableListAndTimeouts();
                window->ShowSelectedTableAgain();
            }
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
