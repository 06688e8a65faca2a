#include "frontofhouse/TicketPrinting.h"

#include "data/Settings.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"
#include "sales/TableStatus.h"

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
    if (status == TableInUse || status == TableTimedOut)
        PrintPosTicket(ticket);
}
