#include "frontofhouse/TicketPrinting.h"

#include "data/Settings.h"
#include "frontofhouse/StatusRefusal.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"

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
    if (StatusAllows(TableOperation::Reprint, status) && !PrintPosTicket(ticket))
        ShowTicketNotPrinted();
}
