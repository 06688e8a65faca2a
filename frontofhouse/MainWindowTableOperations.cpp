#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/FloorSelection.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/ChangeTableWindow.h"
#include "frontofhouse/PenaltyWindow.h"
#include "frontofhouse/TicketPrinting.h"
#include "frontofhouse/VisitEnded.h"
#include "platform/MessageBox.h"
#include "sales/PosTicket.h"
#include "sales/SelectedVisit.h"
#include "sales/TableClearing.h"
#include "sales/TableStatus.h"

#include <QStringList>
#include <QTreeWidgetItem>

// Operations on the selected table: its pop-up menu and the hidden tool-bar entries. They act
// on the table the panel shows.

namespace {

// A status change decided by the status the panel shows: from one of `from` to `to`; a
// known status outside `from` is refused, an unknown one ignored.
void ChangeShownStatus(MainWindow &window, const QStringList &from, const QString &to)
{
    const QString shown = window.CurrentVisit().status;
    if (!IsKnownTableStatus(shown))
        return;
    if (!from.contains(shown)) {
        ShowMessage(QStringLiteral("当前状态无法更改，只有预留和停用才可以操作"),
                    MessageStyle::Information);
        return;
    }
    // Written only while the table still has the shown status, so a stale panel cannot
    // disable a table that has been opened meanwhile.
    if (!ChangeTableStatus(sharedDatabase.数据库连接1, floorSelection.selectedTableId, shown, to)) {
        ShowMessage(QStringLiteral("修改状态失败"));
        return;
    }
    window.RefreshFloor();
}

} // namespace

// The invisible buttons through which other windows run the table operations.
void MainWindow::ConnectTableOperations()
{
    connect(ui->清空桌台, &QPushButton::clicked, this, &MainWindow::ClearTable);
    connect(ui->换台按钮, &QPushButton::clicked, this, &MainWindow::OpenChangeTableWindow);
    connect(ui->补打票据按钮, &QPushButton::clicked, this, &MainWindow::ReprintTicket);
    connect(ui->罚金按钮, &QPushButton::clicked, this, [this] { OpenPenaltyWindow(*this); });
}

void MainWindow::ClearTable()
{
    const QString status = ui->标签2->text();
    if (status == TableVacant) {
        ShowMessage(QStringLiteral("当前就是空台，无法清台"), MessageStyle::Information);
        return;
    }
    if (status == TableDisabled) {
        ShowMessage(QStringLiteral("当前停用中，无法清台"), MessageStyle::Information);
        return;
    }
    if (status == TableReserved) {
        ShowMessage(QStringLiteral("当前预留中，无法清台"), MessageStyle::Information);
        return;
    }

    // The deposit goes back on the bill.
    const QString price = PriceLessAmount(ui->合计金额->text(), ui->押金->text());
    ui->编辑框1->setText(price);
    // After a clear the selection is void, so a repeated run finds nothing to clear.
    const CloseVisitResult result = floorSelection.valid
        ? ClearVisit(sharedDatabase.数据库连接1, SelectedVisitToClose(*this), price)
        : CloseVisitResult::TableNotHeld;
    switch (result) {
    case CloseVisitResult::Closed:
        break;
    case CloseVisitResult::TableNotHeld:
    case CloseVisitResult::TableFailed:
        ShowMessage(QStringLiteral("清台失败"), MessageStyle::Error);
        return;
    case CloseVisitResult::BillFailed:
        ShowMessage(QStringLiteral("押金返还失败"));
        return;
    }
    ShowMessage(QStringLiteral("清台成功"), MessageStyle::Information);
    ShowVisitEnded(*this);
}

void MainWindow::ClearTableMenuClicked()
{
    ClearTable();
}

void MainWindow::DisableTable()
{
    ChangeShownStatus(*this, {TableVacant}, TableDisabled);
}

void MainWindow::ReserveTable()
{
    ChangeShownStatus(*this, {TableVacant}, TableReserved);
}

void MainWindow::ReleaseTable()
{
    ChangeShownStatus(*this, {TableDisabled, TableReserved}, TableVacant);
}

void MainWindow::PenaltyMenuClicked()
{
    OpenPenaltyWindow(*this);
}

void MainWindow::OpenChangeTableWindow()
{
    OpenChangeTableWindowFor(*this);
}

void MainWindow::ChangeTableMenuClicked()
{
    OpenChangeTableWindow();
}

SelectedVisit MainWindow::CurrentVisit() const
{
    const QTreeWidgetItem *billRow = ui->超级列表框1->currentItem();
    SelectedVisit visit;
    visit.tableId = floorSelection.selectedTableId;
    visit.tableNumber = ui->标签1->text();
    visit.status = ui->标签2->text();
    visit.serial = ui->流水->text();
    visit.start = ui->开始时间->text();
    visit.deposit = ui->押金->text();
    visit.total = ui->合计金额->text();
    visit.billId = billRow ? billRow->text(0) : QString();
    return visit;
}

QString MainWindow::LoadedSerial() const
{
    return ui->流水编号->text();
}

const QTreeWidgetItem *MainWindow::CurrentSeatRow() const
{
    return ui->隐藏座号列表框->currentItem();
}

void MainWindow::ShowClosedVisitPrice(const QString &price)
{
    ui->编辑框1->setText(price);
}

void MainWindow::EmptyVisitFields()
{
    ui->商品明细表->clear();
    ui->超级列表框1->clear();
    ui->合计金额->setText({});
    ui->押金->setText({});
    ui->流水->setText({});
    ui->开始时间->setText({});
    ui->流水编号->setText({}); // its change handler empties the bill rows and goods of the panel
    ui->编辑框1->setText({});
}

void MainWindow::ShowBillTotalOf(const QString &serial, const QString &total)
{
    if (ui->流水->text() != serial)
        return;
    ui->合计金额->setText(total);
}

PosTicket MainWindow::PanelTicket() const
{
    return TicketOfVisit(CurrentVisit(), TicketGoodsLines(*ui->商品明细表->model()));
}

void MainWindow::ReprintTicket()
{
    ::ReprintTicket(CurrentVisit().status, PanelTicket());
}

void MainWindow::PrintMenuClicked()
{
    ReprintTicket();
}
