/*
 * Connects the three call buttons to their stored sounds; each press plays one sound and does
 * nothing else.
 */
#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "platform/Sounds.h"

void MainWindow::ConnectCalls()
{
    connect(ui->呼叫保洁, &QPushButton::clicked, this, &MainWindow::CallCleaner);
    connect(ui->呼叫服务员, &QPushButton::clicked, this, &MainWindow::CallWaiter);
    connect(ui->呼叫主管, &QPushButton::clicked, this, &MainWindow::CallSupervisor);
}

void MainWindow::CallCleaner()
{
    PlayStoredSound(StoredSound::CleanerCall);
}

void MainWindow::CallWaiter()
{
    PlayStoredSound(StoredSound::WaiterCall);
}

void MainWindow::CallSupervisor()
{
    PlayStoredSound(StoredSound::SupervisorCall);
}
