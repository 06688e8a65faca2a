#include "frontofhouse/TicketPrinting.h"

#include "data/Settings.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"
#include "sales/TableStatus.h"

bool PrintPosTicket(const PosTicket &ticket)
{
    return PrintTextJob(ticketPaperName, PosTicketText(ticket, currentSettings));
}

bool PrintOpenTableTicket(const PosTicket &ticket)
{
    return PrintTextJob(ticketPaperName, OpenTableTicketText(ticket, currentSettings));
}

bool PrintPurchaseTicket(const PosTicket &ticket)
{
    return PrintTextJob(ticketPaperName, PurchaseTicketText(ticket, currentSettings));
}

void ShowTicketNotPrinted(QWidget *parent)
{
    ShowMessage(QStringLiteral("票据没有打印：没有可用的打印机，或打印机无法开始打印。\r\n"
                               "本次消费已经保存。"),
                MessageStyle::Warning, QStringLiteral("打印失败"), parent);
}

void ReprintTicket(const QString &status, const PosTicket &ticket)
{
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
    if ((status == TableInUse || status == TableTimedOut) && !PrintPosTicket(ticket))
        ShowTicketNotPrinted();
}
