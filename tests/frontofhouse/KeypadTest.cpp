/*
 * Tests the quantity keypads: the open-table keypad reached by picking goods in OpenTableWindow,
 * the purchase keypad driven through a KeypadTarget, and the checkout's digit buttons. The
 * numbered buttons type digits (超级按钮6 gives 6), 超级按钮10 types 0 and 超级按钮11 clears the field. 确定
 * either adds a line and closes the keypad, or shows a message and leaves the keypad open with its
 * quantity. Stock checks count what the detail list already holds of the same goods row, told
 * apart by id rather than by name.
 */
#include "OpenTableFixture.h"

#include "frontofhouse/DetailList.h"
#include "frontofhouse/QuantityKeypad.h"
#include "platform/MessageBox.h"

namespace {

using KeypadTest = SaleFixture;

QStringList Cells(const QTreeWidgetItem *row)
{
    // Collects every one of the DetailColumn::count columns, so a whole row can be compared at
    // once.
    QStringList cells;
    for (int column = 0; column < DetailColumn::count; ++column)
        cells << row->text(column);
    return cells;
}

TEST_F(KeypadTest, refuses_a_quantity_above_the_stock_and_accepts_an_equal_one)
{
    const QString id = AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("5"));
    OpenTableWindow *window = OpenTable(3);
    QTreeWidget *lines = UnitOf<QTreeWidget>(window, QStringLiteral("商品明细表"));

    // Typing 6 against a stock of 5 is refused with a 库存不足 information message. The keypad stays
    // open with its 6, no line is added, and the picked price of 3 is kept.
    OpenTableKeypad *keypad = Pick(window, QStringLiteral("可乐"));
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->windowTitle(), QStringLiteral("开台增加商品"));
    Click(keypad, QStringLiteral("超级按钮6"));
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.LastMessage(),
              QStringLiteral("可乐库存不足剩余5\r\n请联系提供商进货\r\n张三：13800000000"));
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("库存不足"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
    ASSERT_EQ(OpenTableKeypad::Instance(), keypad); // stays open with the quantity typed
    EXPECT_EQ(TextOf(keypad, QStringLiteral("编辑框1")), QStringLiteral("6"));
    EXPECT_EQ(lines->topLevelItemCount(), 0);
    EXPECT_EQ(window->PickedGoods().goodsPrice, QStringLiteral("3"));

    // After clearing, 5 equals the stock and is accepted. The line's amount is 5 × 3 = 15, and 酒水
    // follows it.
    Click(keypad, QStringLiteral("超级按钮11"));
    EXPECT_EQ(TextOf(keypad, QStringLiteral("编辑框1")), QString());
    Click(keypad, QStringLiteral("超级按钮5"));
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    EXPECT_EQ(OpenTableKeypad::Instance(), nullptr);
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(Cells(lines->topLevelItem(0)), (QStringList{id, "可乐", "15", "5", "瓶", "5"}));
    EXPECT_EQ(TextOf(window, QStringLiteral("酒水")), QStringLiteral("15"));
}

TEST_F(KeypadTest, a_second_pick_of_the_same_goods_merges_into_its_row)
{
    const QString id = AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("5"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("9"));
    // Another goods row of the same name gets a row of its own.
    const QString otherId
        = AddGoods(QStringLiteral("可乐"), QStringLiteral("2.5"), QStringLiteral("7"));
    OpenTableWindow *window = OpenTable(3);
    AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("3"));
    AddThroughKeypad(window, QStringLiteral("雪碧"), QStringLiteral("1"));
    AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("2"));

    QTreeWidget *lines = UnitOf<QTreeWidget>(window, QStringLiteral("商品明细表"));
    QTreeWidget *goods = UnitOf<QTreeWidget>(window, QStringLiteral("商品列表"));
    // Goods-list row 2 is the second 可乐, as the line with otherId at the end shows.
    DoubleClickRow(goods, goods->topLevelItem(2));
    ASSERT_NE(OpenTableKeypad::Instance(), nullptr);
    Type(OpenTableKeypad::Instance(), QStringLiteral("编辑框1"), QStringLiteral("007"));
    Click(OpenTableKeypad::Instance(), QStringLiteral("确定"));
    RunDeferredDeletes();

    // Picks of 3 and 2 of the first 可乐 merge into a single line of 5. The typed "007" becomes 7 ×
    // 2.5 = 17.5. 酒水 is 15 + 4 + 17.5 = 36.5.
    ASSERT_EQ(lines->topLevelItemCount(), 3);
    EXPECT_EQ(Cells(lines->topLevelItem(0)), (QStringList{id, "可乐", "15", "5", "瓶", "5"}));
    EXPECT_EQ(lines->topLevelItem(1)->text(DetailColumn::name), QStringLiteral("雪碧"));
    EXPECT_EQ(Cells(lines->topLevelItem(2)),
              (QStringList{otherId, "可乐", "17.5", "7", "瓶", "7"}));
    EXPECT_EQ(TextOf(window, QStringLiteral("酒水")), QStringLiteral("36.5"));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(KeypadTest, counts_what_the_list_holds_of_the_goods_and_the_sale_lowers_each_stock)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("5"));
    AddGoods(QStringLiteral("可乐"), QStringLiteral("2.5"), QStringLiteral("7"));
    OpenTableWindow *window = OpenTable(3);
    QTreeWidget *lines = UnitOf<QTreeWidget>(window, QStringLiteral("商品明细表"));
    QTreeWidget *goods = UnitOf<QTreeWidget>(window, QStringLiteral("商品列表"));
    AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("3"));

    // The line already holds 3, and 3 more makes 6, above the stock of 5. The offer is refused,
    // the message shows the remaining 5, and the line keeps 3. A later 2 brings it to 5.
    OpenTableKeypad *keypad = Pick(window, QStringLiteral("可乐"));
    ASSERT_NE(keypad, nullptr);
    Click(keypad, QStringLiteral("超级按钮3"));
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.LastMessage(),
              QStringLiteral("可乐库存不足剩余5\r\n请联系提供商进货\r\n张三：13800000000"));
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("库存不足"));
    ASSERT_EQ(OpenTableKeypad::Instance(), keypad);
    EXPECT_EQ(lines->topLevelItem(0)->text(DetailColumn::quantity), QStringLiteral("3"));
    Click(keypad, QStringLiteral("超级按钮11"));
    Click(keypad, QStringLiteral("超级按钮2"));
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    ASSERT_EQ(OpenTableKeypad::Instance(), nullptr);

    // What the first 可乐 holds does not count against the second.
    DoubleClickRow(goods, goods->topLevelItem(1));
    ASSERT_NE(OpenTableKeypad::Instance(), nullptr);
    Click(OpenTableKeypad::Instance(), QStringLiteral("超级按钮3"));
    Click(OpenTableKeypad::Instance(), QStringLiteral("确定"));
    RunDeferredDeletes();
    ASSERT_EQ(lines->topLevelItemCount(), 2);
    EXPECT_EQ(lines->topLevelItem(0)->text(DetailColumn::quantity), QStringLiteral("5"));
    EXPECT_EQ(lines->topLevelItem(1)->text(DetailColumn::quantity), QStringLiteral("3"));

    Click(window, QStringLiteral("开台结算_按钮"));
    CheckoutWindow *checkout = CheckoutWindow::Instance();
    ASSERT_NE(checkout, nullptr);
    Type(checkout, QStringLiteral("收到"), QStringLiteral("100"));
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    // The sale lowers each stock by its own line: 5 − 5 = 0 and 7 − 3 = 4.
    EXPECT_EQ(Values(QStringLiteral("SELECT 数量 FROM 商品 ORDER BY 编号")), QStringLiteral("0|4"));
    EXPECT_EQ(Values(QStringLiteral("SELECT 数量 FROM 酒水账单 ORDER BY 编号")),
              QStringLiteral("5|3"));
}

TEST_F(KeypadTest, an_empty_quantity_gets_its_message)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("5"));
    OpenTableWindow *window = OpenTable(3);
    OpenTableKeypad *keypad = Pick(window, QStringLiteral("可乐"));
    ASSERT_NE(keypad, nullptr);
    // 确定 on an empty field gives an untitled information message and leaves the keypad open.
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("亲请输入数量噢"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
    EXPECT_EQ(dialogs.Messages()[0].title, QString());
    EXPECT_EQ(OpenTableKeypad::Instance(), keypad);
}

TEST_F(KeypadTest, adds_the_goods_picked_last_while_it_was_open)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("5"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("9"));
    OpenTableWindow *window = OpenTable(3);
    OpenTableKeypad *keypad = Pick(window, QStringLiteral("可乐"));
    Click(keypad, QStringLiteral("超级按钮2"));
    // Picking 雪碧 while the keypad is open returns that same keypad. 确定 then adds the goods picked
    // last: 2 × 4 = 8 for 雪碧, not 可乐.
    EXPECT_EQ(Pick(window, QStringLiteral("雪碧")), keypad); // the same keypad, brought forward
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    QTreeWidget *lines = UnitOf<QTreeWidget>(window, QStringLiteral("商品明细表"));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(lines->topLevelItem(0)->text(DetailColumn::name), QStringLiteral("雪碧"));
    EXPECT_EQ(lines->topLevelItem(0)->text(DetailColumn::amount), QStringLiteral("8"));
}

// A stand-in sales window for the purchase keypad, whose own window comes later.
struct SalesWindow
{
    SalesWindow() { window->show(); }
    // Owned by the test, which deletes it at the end. Its destruction also takes the keypad along.
    QWidget *window = new QWidget;
    SaleGoodsLines lines;
    GoodsPickRow picked;
    // Counts calls of the add callback, so a test can tell that nothing was added.
    int adds = 0;
    // The lambdas capture this, so the SalesWindow must outlive any keypad loaded with this
    // target.
    KeypadTarget Target()
    {
        return {window, [this] { return lines; }, [this] { return picked; },
                [this](const GoodsPickRow &goods, const QString &quantity) {
                    lines.Add(goods, quantity);
                    ++adds;
                }};
    }
};

TEST(PurchaseKeypadTest, adds_through_its_own_record_and_messages)
{
    ScriptedDialogs dialogs;
    SalesWindow sales;
    // The row has a price of 5 and a stock of 4.
    sales.picked = {"7", "啤酒", "5", "4", "瓶", "李四", "139"};
    PurchaseKeypad *keypad = PurchaseKeypad::Load(sales.window, sales.Target());
    EXPECT_EQ(keypad->windowTitle(), QStringLiteral("增加商品"));
    // An empty quantity gives a message ending in "！" and returns focus to 编辑框1.
    Click(keypad, QStringLiteral("确定"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("亲请输入数量噢！"));
    EXPECT_EQ(keypad->focusWidget(), UnitOf<QLineEdit>(keypad, QStringLiteral("编辑框1")));
    // 4 × 5 = 20 makes one line. The picked unit price stays 5, the add callback runs once, and
    // the keypad is gone after the deferred deletes.
    Click(keypad, QStringLiteral("超级按钮4"));
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    EXPECT_EQ(sales.lines.Lines(), (QVector<DetailLine>{{"7", "啤酒", "20", "4", "瓶", "4"}}));
    EXPECT_EQ(sales.picked.goodsPrice, QStringLiteral("5")); // the unit price stays
    EXPECT_EQ(sales.adds, 1);
    EXPECT_EQ(PurchaseKeypad::Instance(), nullptr);
    delete sales.window;
}

TEST(PurchaseKeypadTest, adds_nothing_once_its_sales_window_has_closed)
{
    ScriptedDialogs dialogs;
    SalesWindow sales;
    sales.picked = {"7", "啤酒", "5", "4", "瓶", "李四", "139"};
    PurchaseKeypad *keypad = PurchaseKeypad::Load(sales.window, sales.Target());
    Click(keypad, QStringLiteral("超级按钮1"));
    // Once its sales window is closed, 确定 adds nothing, shows no message and still closes the
    // keypad.
    sales.window->close();
    Click(keypad, QStringLiteral("确定"));
    RunDeferredDeletes();
    EXPECT_TRUE(sales.lines.IsEmpty());
    EXPECT_EQ(sales.adds, 0);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(PurchaseKeypad::Instance(), nullptr);

    // A keypad goes with its sales window when that is destroyed.
    sales.window->show();
    PurchaseKeypad::Load(sales.window, sales.Target());
    delete sales.window;
    EXPECT_EQ(PurchaseKeypad::Instance(), nullptr);
}

TEST_F(KeypadTest, checkout_keypad_writes_the_amount_received)
{
    // ReadySale's due is 130, which the change values bear out: 12 − 130 = −118.
    CheckoutWindow *checkout = ReadySale();
    ASSERT_NE(checkout, nullptr);

    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("找零"));
    // The keypad appends to the typed "1", so 超级按钮2 makes 12.
    Type(checkout, QStringLiteral("收到"), QStringLiteral("1")); // typed, then the keypad
    Click(checkout, QStringLiteral("超级按钮2"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("-118"));
    Click(checkout, QStringLiteral("超级按钮10"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("收到")), QStringLiteral("120"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("-10"));
    // A cleared field counts as 0, giving change of −130.
    Click(checkout, QStringLiteral("超级按钮11"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("收到")), QString());
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("-130"));
    // Typing 2, 0, 0 makes 200, and 200 − 130 = 70.
    for (const char *digit : {"超级按钮2", "超级按钮10", "超级按钮10"})
        Click(checkout, QString::fromUtf8(digit));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("70"));
}

} // namespace
