/*
 * Builds the plain text of three ticket kinds (reprint, opening and purchase) from a PosTicket and
 * the Settings given, out of shared pieces: title block, separators, column head, goods rows,
 * total and footer. Each print function renders its text with currentSettings and sends it as one
 * text job on the ticket paper. Reprinting reads the main window's selected-table panel by unit
 * names, first checking its status label, so the panel's units and texts are what the ticket
 * shows.
 */
#include "PosTicket.h"

#include "data/NumberText.h"
#include "data/Settings.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QVariant>
#include <QWidget>

namespace {

// Every break the helpers add is this CR-LF pair, the same as the "\r\n" written inside the fixed
// strings.
const QString crlf = QStringLiteral("\r\n");
// The title is centred on a line of this many GBK bytes.
constexpr int titleWidthBytes = 20;
// Gap between name and quantity: five blanks on reprint and opening tickets, seven on the purchase
// ticket.
const QString goodsGapReceipt = QStringLiteral("     ");
const QString goodsGapPurchase = QStringLiteral("       ");

// Pads the title on the left by the bytes it falls short of titleWidthBytes, never below zero: a
// title of 12 GBK bytes gets 8 blanks, one of 24 bytes gets none. The separator line follows.
QString TitleBlock(const Settings &settings)
{
    const int blanks = qMax(0, titleWidthBytes - GbkLength(settings.ticketTitle));
    return crlf + QString(blanks, QLatin1Char(' ')) + settings.ticketTitle + crlf
        + settings.ticketSeparator + crlf;
}

// Starts with its own line break, so it ends whatever line comes before it, then closes the
// separator line.
QString Separator(const Settings &settings)
{
    return crlf + settings.ticketSeparator + crlf;
}

QString ColumnHead()
{
    return QStringLiteral("  名称         数量       价格\r\n");
}

// One line per goods row in list order: two blanks, name, gap, quantity, six blanks, amount. An
// empty list gives an empty string, so the two separators around it follow each other.
QString GoodsRows(const QList<TicketGoodsLine> &goods, const QString &gap)
{
    QString rows;
    for (const TicketGoodsLine &line : goods)
        rows += QStringLiteral("  ") + line.name + gap + line.quantity + QStringLiteral("      ")
            + line.amount + crlf;
    return rows;
}

QString TotalLine(const QString &total)
{
    return QStringLiteral("  合    计：") + total + crlf;
}

// Three lines, each indented two blanks: bottom info, hotline, other info; an empty setting still
// leaves its line.
QString Footer(const Settings &settings)
{
    return QStringLiteral("  ") + settings.ticketBottomInfo + crlf + QStringLiteral("  ")
        + settings.ticketHotline + crlf + QStringLiteral("  ") + settings.ticketOtherInfo + crlf;
}

// Multiplies two texts as numbers and formats the product as money: count "3" and price "25" give
// MoneyToText(75).
QString ProductText(const QString &count, const QString &price)
{
    return MoneyToText(TextToNumber(count) * TextToNumber(price));
}

// Count × price = product for adults, then for children, on one line; the prices come from the
// settings passed in, not from the ticket.
QString AdultsAndChildrenLine(const PosTicket &ticket, const Settings &settings)
{
    return QStringLiteral("成人：") + ticket.adults + QStringLiteral("× ") + settings.adultPrice
        + QStringLiteral("=") + ProductText(ticket.adults, settings.adultPrice)
        + QStringLiteral(" 儿童 ") + ticket.children + QStringLiteral("× ") + settings.childPrice
        + QStringLiteral("=") + ProductText(ticket.children, settings.childPrice) + crlf;
}

// The selected-table panel; windows of other forms parented to the main window carry units
// of the same names, so the search stays inside the panel where there is one.
const QWidget &Panel(const QWidget &mainWindow)
{
    const QWidget *panel = mainWindow.findChild<QWidget *>(QStringLiteral("外形框1"));
    // Without a 外形框1 child the whole main window is searched.
    return panel ? *panel : mainWindow;
}

// The text of a unit (label, edit box, button), empty when it is missing.
QString UnitText(const QWidget &panel, const QString &name)
{
    // findChild searches all descendants and takes the first of that name; a unit without a "text"
    // property also gives an empty string.
    const QWidget *unit = panel.findChild<QWidget *>(name);
    return unit ? unit->property("text").toString() : QString();
}

} // namespace

QList<TicketGoodsLine> TicketGoodsLines(const QAbstractItemModel &goodsList)
{
    QList<TicketGoodsLine> lines;
    for (int row = 0; row < goodsList.rowCount(); ++row) {
        const auto cell
            = [&](int column) { return goodsList.data(goodsList.index(row, column)).toString(); };
        // Brace order follows the struct's name, quantity, amount, which is why the columns go 1,
        // 3, 2; each cell is read with the display role.
        lines.append({cell(1), cell(3), cell(2)});
    }
    return lines;
}

// Reprint layout: serial, date, table number with deposit, then the goods and total, each section
// closed by a separator; diners, adults and children are not read.
QString PosTicketText(const PosTicket &ticket, const Settings &settings)
{
    return TitleBlock(settings) + QStringLiteral("  编号：") + ticket.serial + crlf
        + QStringLiteral("  日期：") + ticket.date + crlf + Separator(settings)
        + QStringLiteral("  桌号：  ") + ticket.tableNumber + QStringLiteral(" 号 押金：  ")
        + ticket.deposit + QStringLiteral("元") + crlf + Separator(settings) + ColumnHead()
        + Separator(settings) + GoodsRows(ticket.goods, goodsGapReceipt) + Separator(settings)
        + TotalLine(ticket.total) + Separator(settings) + Footer(settings);
}

// Adds the party size and the adults and children line, and puts the deposit on its own line; its
// date line has no leading blanks, unlike the other two kinds.
QString OpenTableTicketText(const PosTicket &ticket, const Settings &settings)
{
    return TitleBlock(settings) + QStringLiteral("  编号：") + ticket.serial + crlf
        + QStringLiteral("日期：") + ticket.date + crlf + Separator(settings)
        + QStringLiteral("  桌号：  ") + ticket.tableNumber + QStringLiteral(" 号 人数：  ")
        + ticket.diners + QStringLiteral("位") + crlf + Separator(settings)
        + AdultsAndChildrenLine(ticket, settings) + Separator(settings)
        + QStringLiteral("      押金：  ") + ticket.deposit + crlf + Separator(settings)
        + ColumnHead() + Separator(settings) + GoodsRows(ticket.goods, goodsGapReceipt)
        + Separator(settings) + TotalLine(ticket.total) + Separator(settings) + Footer(settings);
}

// Under the title it states that the ticket is not for settlement and gives the hotline; there is
// no table number or deposit.
QString PurchaseTicketText(const PosTicket &ticket, const Settings &settings)
{
    return TitleBlock(settings) + QStringLiteral("     此票据不被作为结算使用 \r\n")
        + QStringLiteral("  ") + settings.ticketHotline + crlf + Separator(settings)
        + QStringLiteral("  编号：") + ticket.serial + crlf + QStringLiteral("  日期：")
        + ticket.date + crlf + Separator(settings) + ColumnHead() + Separator(settings)
        + GoodsRows(ticket.goods, goodsGapPurchase) + Separator(settings) + TotalLine(ticket.total)
        + Separator(settings) + Footer(settings);
}

// The text is rendered with currentSettings as they are at the call; the result is what
// PrintTextJob reports.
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

// The message tells the cashier the sale was saved, so it is meant for calls made after the sale
// is stored.
void ShowTicketNotPrinted(QWidget *parent)
{
    ShowMessage(QStringLiteral("票据没有打印：没有可用的打印机，或打印机无法开始打印。\r\n"
                               "本次消费已经保存。"),
                MessageStyle::Warning, QStringLiteral("打印失败"), parent);
}

// A missing label leaves its field empty and a missing list or model leaves no goods, so a panel
// without these units still gives a ticket; diners, adults and children stay empty.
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

// The status is compared with exact texts; the three refusals come first, and any status not named
// here passes through without a message or a print.
void ReprintTicket(const QWidget &mainWindow)
{
    const QString status = UnitText(Panel(mainWindow), QStringLiteral("标签2"));
    if (status == QStringLiteral("虚席以待")) {
        ShowMessage(QStringLiteral("当前就是空台，无法打印"), MessageStyle::Information);
        return;
    }
    if (status == QStringLiteral("停用中")) {
        ShowMessage(QStringLiteral("当前停用中，无法打印"), MessageStyle::Information);
        return;
    }
    if (status == QStringLiteral("预留中")) {
        ShowMessage(QStringLiteral("当前预留中，无法打印"), MessageStyle::Information);
        return;
    }
    // Only for 使用中 or 超时了 is the panel read and printed; a failed job is reported with no parent
    // window.
    if ((status == QStringLiteral("使用中") || status == QStringLiteral("超时了"))
        && !PrintPosTicket(SelectedTablePanelTicket(mainWindow)))
        ShowTicketNotPrinted();
}

void PrintMenuClicked(const QWidget &mainWindow)
{
    ReprintTicket(mainWindow);
}
