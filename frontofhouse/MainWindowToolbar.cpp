/*
 * Connects each tool-bar action's triggered signal to a MainWindow routine, a free function or a
 * small lambda, with this window as the receiving context, so every connection ends when the
 * window is destroyed.
 */
#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "platform/ExternalPrograms.h"
#include "platform/MessageBox.h"

void MainWindow::ConnectToolbar()
{
    // routine is taken as auto so the one helper accepts member-function pointers, lambdas and
    // free functions alike.
    const auto bind = [this](QAction *entry, auto routine) {
        connect(entry, &QAction::triggered, this, routine);
    };
    bind(ui->开台工具按钮, &MainWindow::TableListDoubleClicked);
    bind(ui->换台工具按钮, &MainWindow::OpenChangeTableWindow);
    bind(ui->清台工具按钮, &MainWindow::ClearTable);
    // Reprints only when the panel shows a table; with shownVisit.tableId empty the cashier is
    // told that no seat is chosen, and nothing is printed.
    bind(ui->票据补打工具按钮, [this] {
        if (!shownVisit.tableId.isEmpty())
            ReprintTicket();
        else
            ShowMessage(QStringLiteral("您没有选择要补打的座号"), MessageStyle::Information);
    });

    bind(ui->开卡工具按钮, &MainWindow::OpenMemberWindow);
    bind(ui->换卡工具按钮, &MainWindow::OpenCardChangeWindow);
    bind(ui->兑换工具按钮, &MainWindow::OpenPointsRedemptionWindow);

    // 空白 does nothing; 查询, 统计 and 交班 only name themselves.
    bind(ui->商品管理工具按钮, &MainWindow::OpenGoodsWindow);
    bind(ui->桌号管理工具按钮, &MainWindow::OpenTableNumberWindow);
    bind(ui->查询工具按钮, [] { ShowMessage(QStringLiteral("查询")); });
    bind(ui->统计工具按钮, [] { ShowMessage(QStringLiteral("统计")); });

    bind(ui->交班工具按钮, [] { ShowMessage(QStringLiteral("交班")); });
    bind(ui->计算工具按钮, &RunCalculator);
    bind(ui->记事工具按钮, &RunNotepad);

    bind(ui->关于工具按钮, &MainWindow::OpenAboutWindow);
    bind(ui->退出工具按钮, &MainWindow::ConfirmExit);
    bind(ui->设置工具按钮, &MainWindow::OpenSettingsWindowModal);
}
