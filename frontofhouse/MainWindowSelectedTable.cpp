#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/DateTimeText.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/FloorLists.h"
#include "frontofhouse/TableStatusIcons.h"
#include "platform/Clock.h"
#include "platform/FittedText.h"
#include "sales/SalesQueries.h"
#include "sales/TableStatus.h"
#include "sales/TimeoutWatch.h"

#include <QSignalBlocker>

// The selected table's panel: the visit read from the database as a value, shown by writing
// only the labels and rows that changed. After a reload the floor's lists are rebuilt without
// a current row; the selected table is found again by its key so that the panel shows what is
// stored now and a double-click on it answers at once.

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
        texts.append({line.id, line.name, line.amount, line.quantity, line.unit});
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

SelectedVisit MainWindow::CurrentVisit() const
{
    return shownVisit;
}
