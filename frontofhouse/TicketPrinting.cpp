#include "frontofhouse/TicketPrinting.h"

#include "data/Settings.h"
#include "frontofhouse/StatusRefusal.h"
#include "platform/MessageBox.h"
#include "platform/PrintJobs.h"
#include "platform/TextPrinter.h"
#include "sales/SelectedVisit.h"

#include <QCoreApplication>

namespace {

// The ticket text, copies times, as one print job; the first copy that fails ends it. The
// job belongs to the program, not to the window that asked: that window may close meanwhile.
void PrintTicketText(const QString &text, qint64 copies)
{
    PrintJobs::Run(
        QCoreApplication::instance(),
        [text, copies] {
            for (qint64 copy = 0; copy < copies; ++copy) {
                if (!PrintTextJob(ticketPaperName, text))
                    return false;
            }
            return true;
        },
        [](bool printed) {
            if (!printed)
                ShowTicketNotPrinted(); // one message for the ticket, not one per copy
        });
}

} // namespace

void PrintOpenTableTickets(const OpenTableHandOver &sale, const QString &date, qint64 copies)
{
    if (copies > 0)
        PrintTicketText(OpenTableTicketText(sale, date, currentSettings), copies);
}

void PrintPurchaseTicket(const Purchase &purchase, const QString &date)
{
    PrintTicketText(PurchaseTicketText(purchase, date, currentSettings), 1);
}

void ShowTicketNotPrinted(QWidget *parent)
{
    ShowMessage(QStringLiteral("票据没有打印：没有可用的打印机，或打印机无法开始打印。\r\n"
                               "本次消费已经保存。"),
                MessageStyle::Warning, QStringLiteral("打印失败"), parent);
}

void ReprintTicket(const SelectedVisit &visit)
{
    if (StatusAllows(TableOperation::Reprint, visit.status))
        PrintTicketText(PosTicketText(visit, currentSettings), 1);
}
