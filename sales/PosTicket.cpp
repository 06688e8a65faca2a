#include "sales/PosTicket.h"

#include "data/NumberText.h"
#include "data/Settings.h"
#include "platform/Gbk.h"
#include "sales/SelectedVisit.h"

namespace {

const QString crlf = QStringLiteral("\r\n");
// The title is centred on a line of this many GBK bytes.
constexpr int titleWidthBytes = 20;
const QString goodsGapReceipt = QStringLiteral("     ");
const QString goodsGapPurchase = QStringLiteral("       ");

QString TitleBlock(const Settings &settings)
{
    const int blanks = qMax(0, titleWidthBytes - GbkLength(settings.ticketTitle));
    return crlf + QString(blanks, QLatin1Char(' ')) + settings.ticketTitle + crlf
        + settings.ticketSeparator + crlf;
}

QString Separator(const Settings &settings)
{
    return crlf + settings.ticketSeparator + crlf;
}

QString ColumnHead()
{
    return QStringLiteral("  名称         数量       价格\r\n");
}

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

QString Footer(const Settings &settings)
{
    return QStringLiteral("  ") + settings.ticketBottomInfo + crlf + QStringLiteral("  ")
        + settings.ticketHotline + crlf + QStringLiteral("  ") + settings.ticketOtherInfo + crlf;
}

QString ProductText(const QString &count, const QString &price)
{
    return MoneyToText(TextToNumber(count) * TextToNumber(price));
}

QString AdultsAndChildrenLine(const PosTicket &ticket, const Settings &settings)
{
    return QStringLiteral("成人：") + ticket.adults + QStringLiteral("× ") + settings.adultPrice
        + QStringLiteral("=") + ProductText(ticket.adults, settings.adultPrice)
        + QStringLiteral(" 儿童 ") + ticket.children + QStringLiteral("× ") + settings.childPrice
        + QStringLiteral("=") + ProductText(ticket.children, settings.childPrice) + crlf;
}

} // namespace

QList<TicketGoodsLine> TicketGoodsLines(const QVector<DetailLine> &lines)
{
    QList<TicketGoodsLine> goods;
    for (const DetailLine &line : lines)
        goods.append({line.goodsName, line.quantity, line.amount});
    return goods;
}

PosTicket TicketOfVisit(const SelectedVisit &visit, const QList<TicketGoodsLine> &goods)
{
    PosTicket ticket;
    ticket.serial = visit.serial;
    ticket.date = visit.start;
    ticket.tableNumber = visit.tableNumber;
    ticket.deposit = visit.deposit;
    ticket.total = visit.total;
    ticket.goods = goods;
    return ticket;
}

QString PosTicketText(const PosTicket &ticket, const Settings &settings)
{
    return TitleBlock(settings) + QStringLiteral("  编号：") + ticket.serial + crlf
        + QStringLiteral("  日期：") + ticket.date + crlf + Separator(settings)
        + QStringLiteral("  桌号：  ") + ticket.tableNumber + QStringLiteral(" 号 押金：  ")
        + ticket.deposit + QStringLiteral("元") + crlf + Separator(settings) + ColumnHead()
        + Separator(settings) + GoodsRows(ticket.goods, goodsGapReceipt) + Separator(settings)
        + TotalLine(ticket.total) + Separator(settings) + Footer(settings);
}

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

QString PurchaseTicketText(const PosTicket &ticket, const Settings &settings)
{
    return TitleBlock(settings) + QStringLiteral("     此票据不被作为结算使用 \r\n")
        + QStringLiteral("  ") + settings.ticketHotline + crlf + Separator(settings)
        + QStringLiteral("  编号：") + ticket.serial + crlf + QStringLiteral("  日期：")
        + ticket.date + crlf + Separator(settings) + ColumnHead() + Separator(settings)
        + GoodsRows(ticket.goods, goodsGapPurchase) + Separator(settings) + TotalLine(ticket.total)
        + Separator(settings) + Footer(settings);
}
