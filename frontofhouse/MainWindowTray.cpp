#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "platform/ProgramExit.h"

#include <QIcon>
#include <QSystemTrayIcon>

void MainWindow::BuildTrayIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/mainwindow/tray/tray-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    托盘图标1 = new QSystemTrayIcon(icon, this);
    托盘图标1->setObjectName(QStringLiteral("托盘图标1"));
    托盘图标1->setToolTip(QStringLiteral("自助餐管理系统"));
    // The tray menu opens on a right click of the icon.
    托盘图标1->setContextMenu(ui->托盘菜单);
    托盘图标1->show();
}

void MainWindow::MainWindowDestroying()
{
    // Deleting the icon takes it out of the tray.
    delete 托盘图标1;
    托盘图标1 = nullptr;
}

void MainWindow::ShowMainWindow()
{
    setVisible(true);
}

void MainWindow::HideMainWindow()
{
    setVisible(false);
}

void MainWindow::ExitNow()
{
    EndProgram();
}
