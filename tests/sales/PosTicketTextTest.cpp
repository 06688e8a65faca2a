/*
 * Checks the exact text that PosTicketText, OpenTableTicketText and PurchaseTicketText build for a
 * printed ticket, comparing whole tickets or telling parts of them. Shared helpers supply fixed
 * settings, a reprinted visit, an opening hand-over and one goods line, all on the same serial and
 * date, and Lines turns expected rows into ticket text. The expected tickets are runs of blocks
 * that mostly end in a blank row and the separator, and close with three indented footer rows. The
 * later tests each vary one input (prices, separator, goods list, title) to pin down padding,
 * indentation and number formatting.
 */
#include "sales/PosTicket.h"

#include "data/Settings.h"
#include "sales/OpenTableHandOver.h"
#include "sales/PurchaseWriter.h"
#include "sales/SelectedVisit.h"
#include "support/QtPrinting.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The settings' ticketSeparator is set to this same text, so every separator row in an expected
// ticket is the setting printed unchanged.
const QString separatorLine = QStringLiteral("--------------------------------");

// The four-character title needs 12 blanks of padding. The prices 38 and 18 feed the opening
// ticket's row 2× 38=76 and 1× 18=18.
Settings TicketSettings()
{
    Settings settings;
    settings.ticketTitle = QStringLiteral("欢迎光临");
    settings.ticketSeparator = separatorLine;
    settings.ticketBottomInfo = QStringLiteral("谢谢惠顾");
    settings.ticketHotline = QStringLiteral("订餐电话：12345678");
    settings.ticketOtherInfo = QStringLiteral("欢迎再次光临");
    settings.adultPrice = QStringLiteral("38");
    settings.childPrice = QStringLiteral("18");
    return settings;
}

// The reprint takes its date from the visit's start, while the opening and purchase tickets take
// it as a separate argument; all three use this one value.
const QString serial = QStringLiteral("2024030001");
const QString date = QStringLiteral("2024年03月05日09时07分00秒");

SelectedVisit Visit()
{
    // Goods line fields run id, name, amount, quantity, unit, and the ticket prints them as name,
    // quantity, amount: "可乐 2 6".
    SelectedVisit visit;
    visit.serial = serial;
    visit.start = date;
    visit.tableNumber = QStringLiteral("8");
    visit.deposit = QStringLiteral("30");
    visit.total = QStringLiteral("136");
    visit.goodsLines = {{QStringLiteral("1"), QStringLiteral("可乐"), QStringLiteral("6"),
                         QStringLiteral("2"), QStringLiteral("瓶")}};
    return visit;
}

// The fields after the unit hold the stock seen at picking (50), which no ticket prints.
const DetailLine cola{QStringLiteral("7"), QStringLiteral("可乐"), QStringLiteral("6"),
                      QStringLiteral("2"), QStringLiteral("瓶"),   QStringLiteral("50")};

OpenTableHandOver Opening()
{
    // Diners 3 is adults 2 plus children 1, and amountDue 136 is what the ticket's total row
    // shows.
    OpenTableHandOver sale;
    sale.serial = serial;
    sale.tableNumber = QStringLiteral("8");
    sale.deposit = QStringLiteral("30");
    sale.diners = QStringLiteral("3");
    sale.adults = QStringLiteral("2");
    sale.children = QStringLiteral("1");
    sale.amountDue = QStringLiteral("136");
    sale.lines = {cola};
    return sale;
}

// The expected ticket as its printed lines: every line ends with "\r\n".
QString Lines(const QStringList &lines)
{
    // The last row also gets "\r\n", and an empty QString entry becomes a bare "\r\n", which is
    // how every ticket starts with an empty row.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

const QString footerBottom = QStringLiteral("  谢谢惠顾");
const QString footerHotline = QStringLiteral("  订餐电话：12345678");
const QString footerOther = QStringLiteral("  欢迎再次光临");
const QString columnHead = QStringLiteral("  名称         数量       价格");
const QString paddedTitle = QStringLiteral("            欢迎光临"); // 8 bytes, 12 blanks

TEST(PosTicketText, reprint_ticket_is_exactly_the_panel_in_its_blocks)
{
    // In the reprint the date is indented like the serial, and the deposit shares the table row
    // with a trailing 元.
    const QString expected = Lines({
        QString(),
        paddedTitle,
        separatorLine,
        QStringLiteral("  编号：2024030001"),
        QStringLiteral("  日期：2024年03月05日09时07分00秒"),
        QString(),
        separatorLine,
        QStringLiteral("  桌号：  8 号 押金：  30元"),
        QString(),
        separatorLine,
        columnHead,
        QString(),
        separatorLine,
        QStringLiteral("  可乐     2      6"),
        QString(),
        separatorLine,
        QStringLiteral("  合    计：136"),
        QString(),
        separatorLine,
        footerBottom,
        footerHotline,
        footerOther,
    });
    EXPECT_EQ(PosTicketText(Visit(), TicketSettings()), expected);
}

TEST(PosTicketText, opening_ticket_has_unindented_date_diners_and_adults_and_children)
{
    // Unlike the reprint, the opening ticket prints the date without indent, shows diners instead
    // of the deposit on the table row, adds a row of adult and child prices, and gives the deposit
    // its own block without 元.
    const QString expected = Lines({
        QString(),
        paddedTitle,
        separatorLine,
        QStringLiteral("  编号：2024030001"),
        QStringLiteral("日期：2024年03月05日09时07分00秒"),
        QString(),
        separatorLine,
        QStringLiteral("  桌号：  8 号 人数：  3位"),
        QString(),
        separatorLine,
        QStringLiteral("成人：2× 38=76 儿童 1× 18=18"),
        QString(),
        separatorLine,
        QStringLiteral("      押金：  30"),
        QString(),
        separatorLine,
        columnHead,
        QString(),
        separatorLine,
        QStringLiteral("  可乐     2      6"),
        QString(),
        separatorLine,
        QStringLiteral("  合    计：136"),
        QString(),
        separatorLine,
        footerBottom,
        footerHotline,
        footerOther,
    });
    EXPECT_EQ(OpenTableTicketText(Opening(), date, TicketSettings()), expected);
}

// Count and price are printed as the given text and only the product is computed: 3× 38.5 gives
// 115.5, while an empty child count with the unreadable price "abc" prints as "× abc=0".
TEST(PosTicketText, opening_ticket_products_are_number_texts)
{
    Settings settings = TicketSettings();
    settings.adultPrice = QStringLiteral("38.5");
    settings.childPrice = QStringLiteral("abc");
    OpenTableHandOver sale = Opening();
    sale.adults = QStringLiteral("3");
    sale.children = QString();
    EXPECT_TRUE(OpenTableTicketText(sale, date, settings)
                    .contains(QStringLiteral("\r\n成人：3× 38.5=115.5 儿童 × abc=0\r\n")));
}

TEST(PosTicketText, purchase_ticket_has_its_notice_hotline_and_seven_blank_goods_gap)
{
    // A purchase has no table block. Its notice and hotline sit right under the title, and its
    // goods row has seven blanks after the name instead of five.
    Purchase purchase;
    purchase.serial = serial;
    purchase.goodsTotal = QStringLiteral("6");
    purchase.lines = {cola};
    const QString expected = Lines({
        QString(),
        paddedTitle,
        separatorLine,
        QStringLiteral("     此票据不被作为结算使用 "),
        QStringLiteral("  订餐电话：12345678"),
        QString(),
        separatorLine,
        QStringLiteral("  编号：2024030001"),
        QStringLiteral("  日期：2024年03月05日09时07分00秒"),
        QString(),
        separatorLine,
        columnHead,
        QString(),
        separatorLine,
        QStringLiteral("  可乐       2      6"),
        QString(),
        separatorLine,
        QStringLiteral("  合    计：6"),
        QString(),
        separatorLine,
        footerBottom,
        footerHotline,
        footerOther,
    });
    EXPECT_EQ(PurchaseTicketText(purchase, date, TicketSettings()), expected);
}

// An empty separator still yields its rows, as empty lines. With no goods, the goods block is
// reduced to its closing blank row and separator, so four empty rows follow the column head.
TEST(PosTicketText, visit_without_goods_and_empty_separator_prints_empty_lines)
{
    Settings settings = TicketSettings();
    settings.ticketSeparator.clear();
    SelectedVisit visit = Visit();
    visit.goodsLines.clear();
    const QString expected = Lines({
        QString(),
        paddedTitle,
        QString(),
        QStringLiteral("  编号：2024030001"),
        QStringLiteral("  日期：2024年03月05日09时07分00秒"),
        QString(),
        QString(),
        QStringLiteral("  桌号：  8 号 押金：  30元"),
        QString(),
        QString(),
        columnHead,
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("  合    计：136"),
        QString(),
        QString(),
        footerBottom,
        footerHotline,
        footerOther,
    });
    EXPECT_EQ(PosTicketText(visit, settings), expected);
}

// The gaps between columns are fixed widths, not aligned columns: "10" and "50.5" follow the same
// five and six blanks as "2" and "6".
TEST(PosTicketText, goods_rows_follow_the_list_in_order)
{
    SelectedVisit visit = Visit();
    visit.goodsLines.append({QStringLiteral("2"), QStringLiteral("啤酒"), QStringLiteral("50.5"),
                             QStringLiteral("10"), QStringLiteral("瓶")});
    const QString text = PosTicketText(visit, TicketSettings());
    EXPECT_TRUE(
        text.contains(QStringLiteral("\r\n  可乐     2      6\r\n  啤酒     10      50.5\r\n")))
        << text.toStdString();
}

// One title with the count of blanks expected before it.
struct TitleCase
{
    const char16_t *title;
    int blanks;
};

TEST(PosTicketText, title_is_padded_to_twenty_gbk_bytes)
{
    // Padding is 20 minus the title's GBK byte count, with ASCII one byte and a CJK character two.
    // For example "A欢迎" is 1 + 4 = 5 bytes, giving 15 blanks. Titles of 20 bytes or more get no
    // blanks and are printed whole: eleven CJK characters make 22 bytes.
    const TitleCase cases[] = {
        {u"欢迎光临", 12},
        {u"", 20},
        {u"ABC", 17},
        {u"A欢迎", 15},
        {u"一二三四五六七八九十", 0},
        {u"一二三四五六七八九十一", 0},
        {u"123456789012345678901", 0},
    };
    for (const TitleCase &titleCase : cases) {
        Settings settings = TicketSettings();
        settings.ticketTitle = QString::fromUtf16(titleCase.title);
        // Each ticket is expected to begin with an empty row, the padded title, the separator, and
        // then the serial label.
        const QString expectedStart = QStringLiteral("\r\n")
            + QString(titleCase.blanks, QLatin1Char(' ')) + settings.ticketTitle
            + QStringLiteral("\r\n") + separatorLine + QStringLiteral("\r\n  编号：");
        for (const QString &text :
             {PosTicketText(Visit(), settings), OpenTableTicketText(Opening(), date, settings)})
            EXPECT_TRUE(text.startsWith(expectedStart)) << settings.ticketTitle.toStdString();
        // On the purchase ticket the notice follows the separator, so the serial label is cut off
        // the expected start. A default Purchase is enough, since only the title is compared.
        EXPECT_TRUE(PurchaseTicketText(Purchase(), date, settings)
                        .startsWith(expectedStart.chopped(QStringLiteral("  编号：").size())));
    }
}

} // namespace
