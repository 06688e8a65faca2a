/*
 * Builds the plain ticket texts printed on a roll. Each ticket is a concatenation of small blocks
 * (title, separator lines, a column head, goods rows, a total line and a footer), drawn from
 * Settings and the sale's texts, with each line ended by "\r\n". The reprint, opening and purchase
 * tickets share these blocks and differ in their header lines and in which total they print. Goods
 * lines of either kind are first turned into TicketGoodsLine rows, so a single row writer serves
 * all three tickets.
 */
#include "sales/PosTicket.h"

#include "data/NumberText.h"
#include "data/Settings.h"
#include "platform/Gbk.h"
#include "sales/OpenTableHandOver.h"
#include "sales/PurchaseWriter.h"
#include "sales/SelectedVisit.h"

namespace {

// Every ticket line ends with this pair.
const QString crlf = QStringLiteral("\r\n");
// The title is centred on a line of this many GBK bytes.
constexpr int titleWidthBytes = 20;
// Gap between name and quantity on the reprint and opening tickets; the purchase ticket uses the
// wider gap below.
const QString goodsGapReceipt = QStringLiteral("     ");
const QString goodsGapPurchase = QStringLiteral("       ");

QString TitleBlock(const Settings &settings)
{
    // Blanks are 20 minus the title's GBK byte length, floored at 0. A title of four Chinese
    // characters is 8 GBK bytes and gets 12 leading spaces; a title longer than 20 bytes gets
    // none. Bytes are counted, not characters, because each Chinese character takes two bytes in
    // GBK.
    const int blanks = qMax(0, titleWidthBytes - GbkLength(settings.ticketTitle));
    return crlf + QString(blanks, QLatin1Char(' ')) + settings.ticketTitle + crlf
        + settings.ticketSeparator + crlf;
}

QString Separator(const Settings &settings)
{
    // Starts with a line break, so after a block that already ends with "\r\n" it leaves an empty
    // line before the separator.
    return crlf + settings.ticketSeparator + crlf;
}

QString ColumnHead()
{
    return QStringLiteral("  名称         数量       价格\r\n");
}

// Each row is two spaces, the name, the gap, the quantity, six spaces and the amount; names are
// not padded to any width.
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

// The two texts are read as numbers, multiplied, and written back by MoneyToText.
QString ProductText(const QString &count, const QString &price)
{
    return MoneyToText(TextToNumber(count) * TextToNumber(price));
}

// The prices come from the current settings, not from the sale, so the products are worked out
// again at print time.
QString AdultsAndChildrenLine(const OpenTableHandOver &sale, const Settings &settings)
{
    return QStringLiteral("成人：") + sale.adults + QStringLiteral("× ") + settings.adultPrice
        + QStringLiteral("=") + ProductText(sale.adults, settings.adultPrice)
        + QStringLiteral(" 儿童 ") + sale.children + QStringLiteral("× ") + settings.childPrice
        + QStringLiteral("=") + ProductText(sale.children, settings.childPrice) + crlf;
}

// A visit's goods lines as the panel lists them; the price column is the line amount.
QList<TicketGoodsLine> TicketGoodsOfVisit(const QList<VisitGoodsLine> &lines)
{
    QList<TicketGoodsLine> goods;
    for (const VisitGoodsLine &line : lines)
        goods.append({line.name, line.quantity, line.amount});
    return goods;
}

} // namespace

// Lines keep their order, and the line amount, not the unit price, fills the price column.
QList<TicketGoodsLine> TicketGoodsLines(const QVector<DetailLine> &lines)
{
    QList<TicketGoodsLine> goods;
    for (const DetailLine &line : lines)
        goods.append({line.goodsName, line.quantity, line.amount});
    return goods;
}

QString PosTicketText(const SelectedVisit &visit, const Settings &settings)
{
    // The reprint prints the visit's stored start and total and no diner counts.
    return TitleBlock(settings) + QStringLiteral("  编号：") + visit.serial + crlf
        + QStringLiteral("  日期：") + visit.start + crlf + Separator(settings)
        + QStringLiteral("  桌号：  ") + visit.tableNumber + QStringLiteral(" 号 押金：  ")
        + visit.deposit + QStringLiteral("元") + crlf + Separator(settings) + ColumnHead()
        + Separator(settings) + GoodsRows(TicketGoodsOfVisit(visit.goodsLines), goodsGapReceipt)
        + Separator(settings) + TotalLine(visit.total) + Separator(settings) + Footer(settings);
}

QString OpenTableTicketText(const OpenTableHandOver &sale, const QString &date,
                            const Settings &settings)
{
    // The total printed is amountDue, which already includes the goods, the table amount and the
    // deposit, even though the deposit also has a line of its own.
    return TitleBlock(settings) + QStringLiteral("  编号：") + sale.serial + crlf
        + QStringLiteral("日期：") + date + crlf + Separator(settings)
        + QStringLiteral("  桌号：  ") + sale.tableNumber + QStringLiteral(" 号 人数：  ")
        + sale.diners + QStringLiteral("位") + crlf + Separator(settings)
        + AdultsAndChildrenLine(sale, settings) + Separator(settings)
        + QStringLiteral("      押金：  ") + sale.deposit + crlf + Separator(settings)
        + ColumnHead() + Separator(settings)
        + GoodsRows(TicketGoodsLines(sale.lines), goodsGapReceipt) + Separator(settings)
        + TotalLine(sale.amountDue) + Separator(settings) + Footer(settings);
}

QString PurchaseTicketText(const Purchase &purchase, const QString &date, const Settings &settings)
{
    // Prints only this purchase's goods and goodsTotal, not the bill's new total, under a line
    // saying the ticket is not for settlement.
    return TitleBlock(settings) + QStringLiteral("     此票据不被作为结算使用 \r\n")
        + QStringLiteral("  ") + settings.ticketHotline + crlf + Separator(settings)
        + QStringLiteral("  编号：") + purchase.serial + crlf + QStringLiteral("  日期：") + date
        + crlf + Separator(settings) + ColumnHead() + Separator(settings)
        + GoodsRows(TicketGoodsLines(purchase.lines), goodsGapPurchase) + Separator(settings)
        + TotalLine(purchase.goodsTotal) + Separator(settings) + Footer(settings);
}
