#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "frontofhouse/FloorLists.h"

#include <QSignalBlocker>

// After a reload the floor's lists are rebuilt without a current row; the selected table is
// found again by its key so that the panel shows what is stored now and a double-click on it
// answers at once.

namespace {

int SeatRowOfTable(const QTreeWidget *seats, const QString &tableId)
{
    for (int row = 0; row < seats->topLevelItemCount(); ++row) {
        if (seats->topLevelItem(row)->text(0) == tableId)
            return row;
    }
    return -1;
}

} // namespace

void MainWindow::ShowSelectedTableAgain()
{
    // Every caller has just filled the seat list (ReloadSeatList or the time-out watch, which
    // fills it with the statuses it wrote). A floor that could not be read says nothing of the
    // selected table: the panel stays.
    const QString tableId = shownVisit.tableId;
    if (!seatListRead || tableId.isEmpty())
        return;
    const int row = SeatRowOfTable(ui->隐藏座号列表框, tableId);
    if (row < 0) {
        EmptySelectedTablePanel(); // the table has been deleted
        selectionValid = false;
        return;
    }
    {
        const QSignalBlocker seatSignals(ui->隐藏座号列表框);
        const QSignalBlocker tableSignals(ui->房间列表框1);
        ui->隐藏座号列表框->setCurrentItem(ui->隐藏座号列表框->topLevelItem(row));
        if (row < ui->房间列表框1->count())
            ui->房间列表框1->setCurrentRow(row);
    }
    SelectTable();
}

void MainWindow::EmptySelectedTablePanel()
{
    for (QLabel *label :
         {ui->标签1, ui->标签2, ui->开始时间, ui->流水, ui->押金, ui->合计金额, ui->已用时标签})
        label->clear();
    ui->编辑框1->clear();
    ui->流水编号->clear();
    ClearRowsQuietly(ui->超级列表框1);
    ClearRowsQuietly(ui->商品明细表);
    shownVisit = {};
}
