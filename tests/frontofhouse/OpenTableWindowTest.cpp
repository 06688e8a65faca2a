/*
 * Checks the open-table sales window. That covers the totals it shows, the settings prices, the
 * refusal of empty sales, what it hands the checkout, the goods search, the refusal of goods
 * without stock or a name, removing a goods line, and reopening while it is open. Each test starts
 * from a new database, with adult 38, child 18 and a deposit of 10 per diner, opens table 3, and
 * works the window through its named units.
 */
#include "OpenTableFixture.h"

#include "platform/MessageBox.h"

namespace {

using OpenTableWindowTest = SaleFixture;

// One totals scenario: what is typed into the boxes, the cola's price and quantity, and the seven
// texts the window must then show.
struct TotalsCase
{
    const char *title;
    const char *adults; // nullptr: box never touched
    const char *children; // nullptr: box never touched
    const char *goodsPrice;
    const char *goodsQuantity; // nullptr: no goods
    // expected 标签6, 标签3, 酒水, 押金, 合计, 透明标签3, 透明标签5
    const char *diners, *tableTotal, *goodsTotal, *deposit, *grandTotal, *adultsLine, *childrenLine;
};

void PrintTo(const TotalsCase &c, std::ostream *out)
{
    *out << c.title;
}

class OpenTableTotals : public SaleFixture, public ::testing::WithParamInterface<TotalsCase>
{
};

// Only the boxes a case names are typed into, so "never touched" stays distinct from a typed 0.
TEST_P(OpenTableTotals, follow_every_change)
{
    const TotalsCase &c = GetParam();
    AddGoods(QStringLiteral("可乐"), QString::fromUtf8(c.goodsPrice), QStringLiteral("10"));
    OpenTableWindow *window = OpenTable(3);
    if (c.adults)
        Type(window, QStringLiteral("编辑框1"), QString::fromUtf8(c.adults));
    if (c.children)
        Type(window, QStringLiteral("编辑框2"), QString::fromUtf8(c.children));
    if (c.goodsQuantity)
        AddThroughKeypad(window, QStringLiteral("可乐"), QString::fromUtf8(c.goodsQuantity));

    const QStringList shown{
        TextOf(window, QStringLiteral("标签6")),    TextOf(window, QStringLiteral("标签3")),
        TextOf(window, QStringLiteral("酒水")),     TextOf(window, QStringLiteral("押金")),
        TextOf(window, QStringLiteral("合计")),     TextOf(window, QStringLiteral("透明标签3")),
        TextOf(window, QStringLiteral("透明标签5"))};
    const QStringList expected{QString::fromUtf8(c.diners),      QString::fromUtf8(c.tableTotal),
                               QString::fromUtf8(c.goodsTotal),  QString::fromUtf8(c.deposit),
                               QString::fromUtf8(c.grandTotal),  QString::fromUtf8(c.adultsLine),
                               QString::fromUtf8(c.childrenLine)};
    EXPECT_EQ(shown, expected) << c.title;
}

// First case: 2 × 38 + 1 × 18 = 94, colas 2 × 3 = 6, deposit 3 diners × 10 = 30, total 130. Past
// 100000: 3 × 33333.34 = 100000.02, and 38 + 100000.02 + 10 = 100048.02.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenTableTotals,
    ::testing::Values(
        TotalsCase{"two adults, a child and two colas", "2", "1", "3", "2", "3", "94", "6", "30",
                   "130", "2", "1"},
        TotalsCase{"three adults, children never touched", "3", nullptr, "3", nullptr, "3", "114",
                   "0", "30", "144", "3", ""},
        TotalsCase{"goods only", nullptr, nullptr, "3", "2", "", "", "6", "0", "6", "", ""},
        // The goods total is exact to the cent however large, and added as shown.
        TotalsCase{"goods total exact to the cent", nullptr, nullptr, "1234567.5", "1", "", "",
                   "1234567.5", "0", "1234567.5", "", ""},
        TotalsCase{"goods total past 100000 keeps its cents", "1", nullptr, "33333.34", "3", "1",
                   "38", "100000.02", "10", "100048.02", "1", ""},
        TotalsCase{"non-whole amounts", "1", "0", "2.5", "3", "1", "38", "7.5", "10", "55.5", "1",
                   "0"}));

// The labels show the prices as text, "38.5" and "半价". The child price "半价" counts as 0, so 2 ×
// 38.5 = 77, and 77 plus 4 diners × 10 gives 117.
TEST_F(OpenTableWindowTest, shows_prices_as_stored_and_counts_a_non_number_as_zero)
{
    SetSettings(QStringLiteral("38.5"), QStringLiteral("半价"), QStringLiteral("10"));
    OpenTableWindow *window = OpenTable(3);
    EXPECT_EQ(TextOf(window, QStringLiteral("标签1")), QStringLiteral("成人38.5元一位"));
    EXPECT_EQ(TextOf(window, QStringLiteral("标签2")), QStringLiteral("儿童半价元一位"));
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("2"));
    Type(window, QStringLiteral("编辑框2"), QStringLiteral("2"));
    EXPECT_EQ(TextOf(window, QStringLiteral("标签3")), QStringLiteral("77"));
    EXPECT_EQ(TextOf(window, QStringLiteral("合计")), QStringLiteral("117"));
}

// The window refuses both with nothing entered and with zeros entered: each time the same
// information message, with no title, and no checkout opens.
TEST_F(OpenTableWindowTest, refuses_a_confirmation_with_nothing_entered_or_a_zero_total)
{
    OpenTableWindow *window = OpenTable(3);
    Click(window, QStringLiteral("开台结算_按钮"));
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("0"));
    Type(window, QStringLiteral("编辑框2"), QStringLiteral("0"));
    EXPECT_EQ(TextOf(window, QStringLiteral("合计")), QStringLiteral("0"));
    Click(window, QStringLiteral("开台结算_按钮"));

    ASSERT_EQ(dialogs.Messages().size(), 2);
    for (const auto &message : dialogs.Messages()) {
        EXPECT_EQ(message.text, QStringLiteral("亲没有选择商品噢"));
        EXPECT_EQ(message.style, MessageStyle::Information);
        EXPECT_EQ(message.title, QString());
    }
    EXPECT_EQ(CheckoutWindow::Instance(), nullptr);
}

// ReadySale gives 94 + 6 + 30 = 130. With 3 adults the second confirmation gives 3 × 38 + 18 + 6 +
// 4 × 10 = 178, in the same checkout instance.
TEST_F(OpenTableWindowTest, hands_the_values_to_the_checkout)
{
    CheckoutWindow *checkout = ReadySale();
    ASSERT_NE(checkout, nullptr);
    EXPECT_EQ(checkout->windowTitle(), QStringLiteral("【结算窗口】"));
    EXPECT_EQ(checkout->pos(), QPoint(50, 50));
    const QStringList handed{
        TextOf(checkout, QStringLiteral("应收")), TextOf(checkout, QStringLiteral("透明标签3")),
        TextOf(checkout, QStringLiteral("押金")), TextOf(checkout, QStringLiteral("流水编号")),
        TextOf(checkout, QStringLiteral("成人")), TextOf(checkout, QStringLiteral("儿童")),
        TextOf(checkout, QStringLiteral("桌号")), TextOf(checkout, QStringLiteral("人次"))};
    EXPECT_EQ(handed, (QStringList{"130", "130", "30", "2024050001", "2", "1", "3", "3"}));
    EXPECT_TRUE(window->isVisible()); // stays open behind the checkout

    // A second confirmation copies the current values into the same checkout.
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("3"));
    Click(window, QStringLiteral("开台结算_按钮"));
    EXPECT_EQ(CheckoutWindow::Instance(), checkout);
    EXPECT_EQ(TextOf(checkout, QStringLiteral("应收")), QStringLiteral("178"));
}

// The search matches the pinyin code anywhere in it. "%" and "_" match themselves, so "A_B" finds
// 甲 but not 乙 with "AXB". "B" finds three goods in their list order.
TEST_F(OpenTableWindowTest, search_matches_pinyin_anywhere_and_literally)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("10"),
             QStringLiteral("KL"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("3"), QStringLiteral("10"),
             QStringLiteral("XB"));
    AddGoods(QStringLiteral("百分百果汁"), QStringLiteral("8"), QStringLiteral("10"),
             QStringLiteral("100%GZ"));
    AddGoods(QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("10"),
             QStringLiteral("A_B"));
    AddGoods(QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("10"),
             QStringLiteral("AXB"));
    // A goods item without a pinyin code still shows when the search is empty.
    AddGoods(QStringLiteral("无拼音"), QStringLiteral("1"), QStringLiteral("10"));
    OpenTableWindow *window = OpenTable(3);
    QTreeWidget *list = UnitOf<QTreeWidget>(window, QStringLiteral("商品列表"));
    const auto names = [list] {
        QStringList shown;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            shown << list->topLevelItem(row)->text(1);
        return shown;
    };
    const QStringList everything{"可乐", "雪碧", "百分百果汁", "甲", "乙", "无拼音"};
    EXPECT_EQ(names(), everything);

    QLineEdit *search = UnitOf<QLineEdit>(window, QStringLiteral("编辑框6"));
    QTest::keyClicks(search, QStringLiteral("L"));
    EXPECT_EQ(names(), QStringList{"可乐"});
    search->clear();
    QTest::keyClicks(search, QStringLiteral("%"));
    EXPECT_EQ(names(), QStringList{"百分百果汁"});
    search->setText(QStringLiteral("A_B"));
    EXPECT_EQ(names(), QStringList{"甲"});
    search->setText(QStringLiteral("B"));
    EXPECT_EQ(names(), (QStringList{"雪碧", "甲", "乙"}));
    search->clear();
    EXPECT_EQ(names(), everything);

    // Columns in order, with the goods picture beside the name.
    const QTreeWidgetItem *first = list->topLevelItem(0);
    QStringList cells;
    for (int column = 0; column < 7; ++column)
        cells << first->text(column);
    EXPECT_EQ(cells, (QStringList{"1", "可乐", "3", "10", "瓶", "张三", "13800000000"}));
    EXPECT_FALSE(first->icon(1).isNull());
}

// Stock 0 and 0.5 are both refused, and the message reports 0 left with the supplier's name and
// phone. A goods row with no name is refused with the empty-sale message.
TEST_F(OpenTableWindowTest, refuses_goods_without_stock_or_without_a_name)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("0"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("3"), QStringLiteral("0.5"));
    AddGoods(QString(), QStringLiteral("3"), QStringLiteral("5"));
    OpenTableWindow *window = OpenTable(3);

    EXPECT_EQ(Pick(window, QStringLiteral("可乐")), nullptr);
    EXPECT_EQ(Pick(window, QStringLiteral("雪碧")), nullptr);
    EXPECT_EQ(Pick(window, QString()), nullptr);

    ASSERT_EQ(dialogs.Messages().size(), 3);
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("可乐库存不足现在剩余0件\r\n请联系提供商进货\r\n张三：13800000000"));
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("库存不足"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
    EXPECT_EQ(dialogs.Messages()[1].text,
              QStringLiteral("雪碧库存不足现在剩余0件\r\n请联系提供商进货\r\n张三：13800000000"));
    EXPECT_EQ(dialogs.Messages()[2].text, QStringLiteral("亲没有选择商品噢"));
    EXPECT_EQ(dialogs.Messages()[2].title, QString());
    // The record holds the refused row all the same.
    EXPECT_EQ(window->PickedGoods().goodsName, QString());
    EXPECT_EQ(window->PickedGoods().stockQuantity, QStringLiteral("5"));
}

// Colas 2 × 3 plus Sprite 1 × 4 total 10. Double-clicking the cola line removes it, leaving 4 for
// both the goods and the grand total.
TEST_F(OpenTableWindowTest, double_click_on_a_goods_line_removes_it_and_recomputes)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("10"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("10"));
    OpenTableWindow *window = OpenTable(3);
    AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("2"));
    AddThroughKeypad(window, QStringLiteral("雪碧"), QStringLiteral("1"));
    EXPECT_EQ(TextOf(window, QStringLiteral("合计")), QStringLiteral("10"));

    QTreeWidget *lines = UnitOf<QTreeWidget>(window, QStringLiteral("商品明细表"));
    DoubleClickRow(lines, lines->topLevelItem(0));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(lines->topLevelItem(0)->text(1), QStringLiteral("雪碧"));
    EXPECT_EQ(TextOf(window, QStringLiteral("酒水")), QStringLiteral("4"));
    EXPECT_EQ(TextOf(window, QStringLiteral("合计")), QStringLiteral("4"));
}

// Opening table 5 while the window is open returns the same window, still on table 3, after
// exactly one message.
TEST_F(OpenTableWindowTest, a_second_load_keeps_the_open_window_and_its_table)
{
    OpenTableWindow *first = OpenTable(3);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("开台窗口"));
    EXPECT_EQ(first->TableId(), QStringLiteral("3"));
    EXPECT_EQ(OpenTable(5), first);
    EXPECT_EQ(first->TableId(), QStringLiteral("3"));
    EXPECT_EQ(TextOf(first, QStringLiteral("桌号")), QStringLiteral("3"));
    EXPECT_EQ(dialogs.Messages().size(), 1);
}

} // namespace
