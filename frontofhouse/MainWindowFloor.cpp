#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/Booleans.h"
#include "data/DateTimeText.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/FloorLists.h"
#include "frontofhouse/OpenTableWindow.h"
#include "frontofhouse/PurchaseWindow.h"
#include "frontofhouse/TableStatusIcons.h"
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
#include <QSignalBlocker>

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
    QTreeWidgetItem *seat = ui->隐藏座号列表框->currentItem();
    const int row = seat ? ui->隐藏座号列表框->indexOfTopLevelItem(seat) : -1;
    // The seat list shows shownFloor row by row.
    if (row < 0 || row >= shownFloor.tables.size())
        return;
    selectionValid = true;
    ShowVisit(ReadVisitOfTable(sharedDatabase.数据库连接1, shownFloor.tables.at(row)));
}

void MainWindow::ShowVisit(const SelectedVisit &visit)
{
    SetTextWhenChanged(ui->标签1, visit.tableNumber);
    SetTextWhenChanged(ui->标签2, visit.status);
    SetTextWhenChanged(ui->开始时间, visit.start);
    if (ui->流水编号->text() != visit.serial)
        ui->流水编号->setText(visit.serial);
    SetTextWhenChanged(ui->流水, visit.serial);
    SetTextWhenChanged(ui->押金, visit.deposit);
    FitTextToLabel(ui->押金);
    ShowBillRows(visit.billRows);
    ShowGoodsLines(visit.goodsLines);
    shownVisit = visit;

    // The first bill row is the chosen one, as ReadVisitOfTable chose it.
    if (QTreeWidgetItem *firstBill = ui->超级列表框1->topLevelItem(0);
        firstBill && ui->超级列表框1->currentItem() != firstBill) {
        const QSignalBlocker blocker(ui->超级列表框1);
        ui->超级列表框1->setCurrentItem(firstBill);
    }

    const QString elapsedTimeText = ElapsedTimeText(ElapsedMinutes(visit.start, CurrentDateTime()));
    if (visit.status == TableInUse || visit.status == TableTimedOut)
        SetTextWhenChanged(ui->已用时标签, elapsedTimeText);
    else if (visit.status == TableVacant || visit.status == TableDisabled
             || visit.status == TableReserved)
        SetTextWhenChanged(ui->已用时标签, QString());

    ShowChosenBill();
}

void MainWindow::ShowBillRows(const QList<VisitBillRow> &rows)
{
    if (rows == shownVisit.billRows && ui->超级列表框1->topLevelItemCount() == rows.size())
        return;
    QList<QStringList> texts;
    for (const VisitBillRow &row : rows)
        texts.append({row.id, row.diners, row.price, row.deposit});
    FillRows(ui->超级列表框1, texts);
}

void MainWindow::ShowGoodsLines(const QList<VisitGoodsLine> &lines)
{
    if (lines == shownVisit.goodsLines && ui->商品明细表->topLevelItemCount() == lines.size())
        return;
    QList<QStringList> texts;
    for (const VisitGoodsLine &line : lines)
        texts.append({line.id, line.name, line.price, line.quantity, line.unit});
    FillRows(ui->商品明细表, texts, 1, FloorGoodsIcon());
}

void MainWindow::SelectCurrentBill()
{
    QTreeWidgetItem *bill = ui->超级列表框1->currentItem();
    const int row = bill ? ui->超级列表框1->indexOfTopLevelItem(bill) : -1;
    ChooseBillRow(shownVisit,
                  row >= 0 && row < shownVisit.billRows.size() ? shownVisit.billRows.at(row).id
                                                               : QString());
    ShowChosenBill();
}

void MainWindow::ShowChosenBill()
{
    SetTextWhenChanged(ui->合计金额, shownVisit.total);
    FitTextToLabel(ui->合计金额);
}

void MainWindow::LoadBillOfSerial()
{
    if (shownVisit.tableId.isEmpty())
        return;
    SelectedVisit visit = shownVisit;
    visit.billRows.clear();
    visit.goodsLines.clear();
    if (!visit.serial.isEmpty()) {
        const VisitLines lines
            = VisitLinesOfSerial(sharedDatabase.数据库连接1, visit.serial).value_or(VisitLines());
        visit.billRows = lines.billRows;
        visit.goodsLines = lines.goodsLines;
    }
    ChooseBillRow(visit, visit.billRows.isEmpty() ? QString() : visit.billRows.first().id);
    ShowVisit(visit);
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
