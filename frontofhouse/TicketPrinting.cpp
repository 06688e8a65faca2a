#include "frontofhouse/TicketPrinting.h"

#include "data/Settings.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"
#include "sales/TableStatus.h"

#include <QAbstractItemView>
#include <QVariant>
#include <QWidget>

namespace {

// The selected-table panel; windows of other forms parented to the main window carry units
// of the same names, so the search stays inside the panel where there is one.
const QWidget &Panel(const QWidget &mainWindow)
{
    const QWidget *panel = mainWindow.findChild<QWidget *>(QStringLiteral("外形框1"));
    return panel ? *panel : mainWindow;
}

// The text of a unit (label, edit box, button), empty when it is missing.
QString UnitText(const QWidget &panel, const QString &name)
{
    const QWidget *unit = panel.findChild<QWidget *>(name);
    return unit ? unit->property("text").toString() : QString();
}

} // namespace

void PrintPosTicket(const PosTicket &ticket)
{
    PrintTextJob(ticketPaperName, PosTicketText(ticket, currentSettings));
}

void PrintOpenTableTicket(const PosTicket &ticket)
{
    PrintTextJob(ticketPaperName, OpenTableTicketText(ticket, currentSettings));
}

void PrintPurchaseTicket(const PosTicket &ticket)
{
    PrintTextJob(ticketPaperName, PurchaseTicketText(ticket, currentSettings));
}

PosTicket SelectedTablePanelTicket(const QWidget &mainWindow)
{
    const QWidget &panel = Panel(mainWindow);
    PosTicket ticket;
    ticket.serial = UnitText(panel, QStringLiteral("流水"));
    ticket.date = UnitText(panel, QStringLiteral("开始时间"));
    ticket.tableNumber = UnitText(panel, QStringLiteral("标签1"));
    ticket.deposit = UnitText(panel, QStringLiteral("押金"));
    ticket.total = UnitText(panel, QStringLiteral("合计金额"));
    const auto *goodsList = panel.findChild<QAbstractItemView *>(QStringLiteral("商品明细表"));
    if (goodsList && goodsList->model())
        ticket.goods = TicketGoodsLines(*goodsList->model());
    return ticket;
}

void ReprintTicket(const QWidget &mainWindow)
{
    const QString status = UnitText(Panel(mainWindow), QStringLiteral("标签2"));
    if (status == TableVacant) {
        ShowMessage(QStringLiteral("当前就是空台，无法打印"), MessageStyle::Information);
        return;
    }
    if (status == TableDisabled) {
        ShowMessage(QStringLiteral("当前停用中，无法打印"), MessageStyle::Information);
        return;
    }
    if (status == TableReserved) {
        ShowMessage(QStringLiteral("当前预留中，无法打印"), MessageStyle::Information);
        return;
    }
    if (status == TableInUse || status == TableTimedOut)
        PrintPosTicket(SelectedTablePanelTicket(mainWindow));
}

void PrintMenuClicked(const QWidget &mainWindow)
{
    ReprintTicket(mainWindow);
}
