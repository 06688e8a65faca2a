#include "frontofhouse/ChangeTableWindow.h"

#include "ui_ChangeTableWindow.h"

#include "data/FloorSelection.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/MainWindow.h"
#include "frontofhouse/TableTitle.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "sales/SelectedVisit.h"
#include "sales/TableMoves.h"
#include "sales/TableStatus.h"

#include <QCoreApplication>
#include <QThread>

void OpenChangeTableWindowFor(MainWindow &mainWindow)
{
    // After a change or the deletion of the selected table the panel still shows the old
    // visit; it is moved nowhere until a table is selected again.
    if (!floorSelection.valid)
        return;
    const QString status = mainWindow.CurrentVisit().status;
    if (status == TableVacant) {
        ShowMessage(QStringLiteral("当前就是空台，无法换台"), MessageStyle::Information);
    } else if (status == TableDisabled) {
        ShowMessage(QStringLiteral("当前停用中，无法换台"), MessageStyle::Information);
    } else if (status == TableReserved) {
        ShowMessage(QStringLiteral("当前预留中，无法换台"), MessageStyle::Information);
    } else if (status == TableInUse || status == TableTimedOut) {
        if (FindOpenWindow<ChangeTableWindow>())
            return;
        QPointer<ChangeTableWindow> window = LoadWindow<ChangeTableWindow>(mainWindow);
        RunModal(window);
        // The modal run is over: the window goes now, not with a later event loop.
        delete window.data();
    }
}

ChangeTableWindow::ChangeTableWindow(MainWindow &owner)
    : QDialog(&owner), ui(std::make_unique<Ui::ChangeTableWindow>()), mainWindow(&owner)
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    // The visit moved is the one of this table: the title says which one.
    setWindowTitle(TitleNamingTable(windowTitle(), owner.CurrentVisit().tableNumber));
    connect(ui->换台_按钮, &QPushButton::clicked, this, &ChangeTableWindow::ChangeTable);
    ChangeTableWindowCreated();
}

ChangeTableWindow::~ChangeTableWindow()
{
    if (mainWindow)
        mainWindow->RefreshFloor();
}

void ChangeTableWindow::ChangeTableWindowCreated()
{
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
    FillVacantTableCombo();
}

void ChangeTableWindow::FillVacantTableCombo()
{
    Recordset &tables = sharedDatabase.记录集1;
    OpenVacantTables(tables);
    tables.First();
    ui->换台_组合框->clear();
    for (; !tables.EndOfData(); tables.Next())
        ui->换台_组合框->addItem(tables.ReadText(QStringLiteral("桌号")));
    tables.Close();
    ui->换台_组合框->setCurrentIndex(ui->换台_组合框->count() > 0 ? 0 : -1);
}

void ChangeTableWindow::ChangeTable()
{
    if (!mainWindow)
        return;
    const SelectedVisit visit = mainWindow->CurrentVisit();
    TableMove move;
    move.status = visit.status;
    move.serial = visit.serial;
    move.startTime = visit.start;
    move.deposit = visit.deposit;
    move.amount = visit.total;
    move.oldTableId = visit.tableId;
    move.billId = visit.billId;
    move.target = ui->换台_组合框->currentIndex() >= 0 ? ui->换台_组合框->currentText() : QString();

    if (!floorSelection.valid || !MoveTableOccupancy(sharedDatabase.数据库连接1, move)) {
        ShowMessage(QStringLiteral("换台失败"), MessageStyle::Error, {}, this);
        return;
    }
    // The selection still names the old table and the moved bill: void it, so that no later
    // operation writes the moved visit through the old table. The refresh shows the old table
    // again as it is stored now (vacant).
    floorSelection.valid = false;

    QPointer<MainWindow> owner = mainWindow;
    owner->RefreshFloor();
    DestroyWindow(this);
    // Let pending events (the monitoring timer) run between the refreshes.
    for (int pause = 0; pause < 2; ++pause) {
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    if (owner)
        owner->RefreshFloor();
}
