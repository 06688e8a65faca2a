#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

// The table floor and the selected-table panel. The events are bound here; the routines
// fill the floor once its rules are in.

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
            &MainWindow::TableListRightClicked);
    connect(ui->超级列表框1, &QTreeWidget::currentItemChanged, this,
            &MainWindow::SelectCurrentBill);
    connect(ui->流水编号, &QLineEdit::textChanged, this, &MainWindow::LoadBillOfSerial);
}

void MainWindow::RefreshTableListAndTimeouts() { }
void MainWindow::FillSeatList() { }
void MainWindow::ReloadSeatList() { }
void MainWindow::RefreshFloor() { }
void MainWindow::TableListItemSelected() { }
void MainWindow::SelectTable() { }
void MainWindow::SelectCurrentBill() { }
void MainWindow::LoadBillOfSerial() { }
void MainWindow::TableListDoubleClicked() { }
void MainWindow::TableListRightClicked() { }
void MainWindow::MonitorTimerTick() { }
