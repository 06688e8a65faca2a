#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/SharedDatabase.h"
#include "frontofhouse/ChangeTableWindow.h"
#include "frontofhouse/FloorLists.h"
#include "frontofhouse/PenaltyWindow.h"
#include "frontofhouse/StatusRefusal.h"
#include "frontofhouse/TicketPrinting.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "sales/TableClearing.h"
#include "sales/TableStatusRule.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

// Operations on the selected table: its pop-up menu and the hidden tool-bar entries. They act
// on the visit the panel shows (shownVisit), as it was read from the database.

namespace {

VisitToClose ToClose(const SelectedVisit &visit)
{
    return {visit.tableId, visit.serial, visit.billId};
}

} // namespace

// The form's invisible buttons for the table operations run the same routines as the table
// menu and the tool bar; no other window clicks them.
void MainWindow::ConnectTableOperations()
{
    connect(ui->清空桌台, &QPushButton::clicked, this, &MainWindow::ClearTable);
    connect(ui->换台按钮, &QPushButton::clicked, this, &MainWindow::OpenChangeTableWindow);
    connect(ui->补打票据按钮, &QPushButton::clicked, this, &MainWindow::ReprintTicket);
    connect(ui->罚金按钮, &QPushButton::clicked, this, &MainWindow::OpenPenaltyWindow);
}

// A status change decided by the status the panel shows; a known status the change does not
// start from is refused, an unknown one ignored.
void MainWindow::ChangeShownStatus(TableOperation operation)
{
    const QString shown = shownVisit.status;
    if (!StatusAllows(operation, shown))
        return;
    // Written only while the table still has the shown status, so a stale panel cannot
    // disable a table that has been opened meanwhile.
    if (!ChangeTableStatus(sharedDatabase.数据库连接1, shownVisit.tableId, shown,
                           StatusAfter(operation))) {
        ShowMessage(QStringLiteral("修改状态失败"));
        return;
    }
    RefreshFloor();
}

void MainWindow::ClearTable()
{
    if (!StatusAllows(TableOperation::Clear, shownVisit.status))
        return;

    // The deposit goes back on the bill.
    const QString price = PriceLessAmount(shownVisit.total, shownVisit.deposit);
    ui->编辑框1->setText(price);
    // After a clear the selection is void, so a repeated run finds nothing to clear.
    const CloseVisitResult result = selectionValid
        ? ClearVisit(sharedDatabase.数据库连接1, ToClose(shownVisit), price)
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
    ShowVisitEnded();
}

void MainWindow::ShowVisitEnded()
{
    ReloadSeatList();
    RefreshTableListAndTimeouts();
    EmptyVisitFields();
    // The selected table is shown again as stored now: vacant, so a repeated clear or
    // penalty is refused by its status.
    ShowSelectedTableAgain();
}

void MainWindow::ClearTableMenuClicked()
{
    ClearTable();
}

void MainWindow::DisableTable()
{
    ChangeShownStatus(TableOperation::Disable);
}

void MainWindow::ReserveTable()
{
    ChangeShownStatus(TableOperation::Reserve);
}

void MainWindow::ReleaseTable()
{
    ChangeShownStatus(TableOperation::Release);
}

void MainWindow::PenaltyMenuClicked()
{
    OpenPenaltyWindow();
}

// The table menu's hidden entry 罚金 and the invisible button 罚金按钮: by the status of the
// shown table, refuse or show the window, not modal.
void MainWindow::OpenPenaltyWindow()
{
    if (shownVisit.tableId.isEmpty())
        return;
    if (!StatusAllows(TableOperation::Penalty, shownVisit.status) || !selectionValid)
        return;

    const VisitToClose visit = ToClose(shownVisit);
    PenaltyWindow *open = FindOpenWindow<PenaltyWindow>();
    if (open && !(open->Visit() == visit)) {
        DestroyWindow(open); // the cashier has chosen another table since
        open = nullptr;
    }
    if (!open) {
        // The penalty ends the panel's visit only while the panel still shows it; otherwise
        // the floor is refreshed and the panel left as it is.
        const auto visitChanged = [window = QPointer<MainWindow>(this), visit] {
            if (!window)
                return;
            if (window->selectionValid && window->shownVisit.tableId == visit.tableId
                && window->shownVisit.serial == visit.serial)
                window->ShowVisitEnded();
            else
                window->RefreshFloor();
        };
        open = LoadWindow<PenaltyWindow>(visit, visitChanged, this);
    }
    open->show();
    BringToFront(open);
}

// The status guard of the shown table, then the window, modal. A move voids the selection,
// which still names the old table and the moved bill, so that no later operation writes the
// moved visit through the old table; the refresh shows the old table again as it is stored
// now (vacant). Every end of the window refreshes the floor, also a close without a move.
void MainWindow::OpenChangeTableWindow()
{
    // After a move or the deletion of the selected table the panel still shows the old
    // visit; it is moved nowhere until a table is selected again.
    if (!selectionValid)
        return;
    if (!StatusAllows(TableOperation::Move, shownVisit.status))
        return;
    if (FindOpenWindow<ChangeTableWindow>())
        return;
    bool moved = false;
    QPointer<MainWindow> self(this);
    OpenWindowOnce<ChangeTableWindow>(
        WindowShowing::Modal, shownVisit,
        [self, &moved] {
            moved = true;
            if (!self)
                return;
            self->selectionValid = false;
            self->RefreshFloor();
        },
        this);
    if (!self)
        return;
    if (moved) {
        // Let pending events (the monitoring timer) run between the refreshes.
        for (int pause = 0; pause < 2; ++pause) {
            QThread::msleep(50);
            QCoreApplication::processEvents();
        }
        if (!self)
            return;
        RefreshFloor();
    }
    RefreshFloor();
}

void MainWindow::ChangeTableMenuClicked()
{
    OpenChangeTableWindow();
}

void MainWindow::EmptyVisitFields()
{
    ClearRowsQuietly(ui->商品明细表);
    ClearRowsQuietly(ui->超级列表框1);
    ui->合计金额->setText({});
    ui->押金->setText({});
    ui->流水->setText({});
    ui->开始时间->setText({});
    ui->流水编号->setText({});
    ui->编辑框1->setText({});
    // The value keeps what the panel still shows: the table, its number and status.
    SelectedVisit emptied;
    emptied.tableId = shownVisit.tableId;
    emptied.tableNumber = shownVisit.tableNumber;
    emptied.status = shownVisit.status;
    shownVisit = emptied;
}

void MainWindow::ReprintTicket()
{
    ::ReprintTicket(shownVisit);
}

void MainWindow::PrintMenuClicked()
{
    ReprintTicket();
}
