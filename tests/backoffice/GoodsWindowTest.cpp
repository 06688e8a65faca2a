/*
 * Tests the goods window on the fixture's fresh database. SetUp stores three goods rows and shows
 * the window, and each test drives it through its child widgets, found by object name, checking
 * the list, the boxes, the scripted messages and the stored rows. The helpers look the window up
 * again on every call, because adding goods closes the open window and shows a new one.
 * ExpectOneMessage checks and clears the recorded messages, so each step sees only the message its
 * own click raised.
 */
#include "GoodsDeskFixture.h"

#include "backoffice/GoodsWindow.h"
#include "platform/WindowPlacement.h"
#include "sales/StockWrites.h"
#include "support/ShownWhole.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class GoodsWindowTest : public GoodsDeskTest
{
protected:
    void SetUp() override
    {
        GoodsDeskTest::SetUp();
        // Arguments run name, price, stock, unit, supplier, phone, initials; StoredGoods lists the
        // initials after the unit instead. Tests rely on this row order (可乐, 啤酒, 雪花啤酒) and on two
        // rows containing PJ.
        InsertGoods("可乐", "3", "20", "瓶", "饮料公司", "0571-1234", "KL");
        InsertGoods("啤酒", "5", "9", "瓶", {}, {}, "PJ");
        InsertGoods("雪花啤酒", "6", "3", "罐", {}, {}, "XHPJ");
        ShowGoodsWindow();
    }

    // Null when no goods window is open; never cached, since adding goods replaces the window.
    GoodsWindow *Open() const { return FindOpenWindow<GoodsWindow>(); }
    template<class W> W *Unit(const char *name) const
    {
        // A name with no matching child gives null, and the helpers below dereference it
        // unchecked.
        return Open()->findChild<W *>(QString::fromUtf8(name));
    }
    QLineEdit *Box(const char *name) const { return Unit<QLineEdit>(name); }
    QTreeWidget *List() const { return Unit<QTreeWidget>("超级列表框1"); }
    void Click(const char *button) const { Unit<QPushButton>(button)->click(); }

    // Column 0 holds the hidden key, 1 the name and 3 the stock, as the tests read them.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            texts << List()->topLevelItem(row)->text(column);
        return texts;
    }

    // The texts of the seven boxes, in the list's column order.
    QString Boxes() const
    {
        QStringList texts;
        for (const char *box :
             {"商品名称", "价格", "入库数量编辑框", "拼音框", "单位", "提供商编辑框", "提供商电话"})
            texts << Box(box)->text();
        // Seven empty boxes join to "||||||", six separators and nothing else.
        return texts.join(QLatin1Char('|'));
    }

    // Making a row current is what fills the boxes.
    void SelectRow(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }

    // The initials, supplier and phone boxes keep whatever they held.
    void FillBoxes(const char *name, const char *price, const char *quantity, const char *unit)
    {
        Box("商品名称")->setText(QString::fromUtf8(name));
        Box("价格")->setText(QString::fromUtf8(price));
        Box("入库数量编辑框")->setText(QString::fromUtf8(quantity));
        Box("单位")->setText(QString::fromUtf8(unit));
    }

    // ASSERT_EQ returns from this helper only, not from the calling test. Clearing afterwards lets
    // the next check start from an empty list.
    void ExpectOneMessage(const char *text, int style, const char *title = "")
    {
        ASSERT_EQ(dialogs.Messages().size(), 1) << dialogs.MessageTexts().join(',').toStdString();
        EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(text));
        EXPECT_EQ(dialogs.Messages()[0].style, style);
        EXPECT_EQ(dialogs.Messages()[0].title, QString::fromUtf8(title));
        dialogs.ClearMessages();
    }
};

TEST_F(GoodsWindowTest, lists_every_goods_row_with_the_key_column_hidden)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->windowTitle(), QStringLiteral("商品窗口"));
    // Placed as the program places every window it shows.
    FitWindowOnScreen(Open());
    EXPECT_TRUE(FitsItsScreen(Open()));
    EXPECT_FALSE(Open()->isModal());
    EXPECT_EQ(Open()->parentWidget(), nullptr);
    EXPECT_EQ(Column(1), QStringList({"可乐", "啤酒", "雪花啤酒"}));
    EXPECT_EQ(List()->topLevelItem(0)->text(7), QStringLiteral("0571-1234"));
    EXPECT_TRUE(List()->isColumnHidden(0));
    EXPECT_EQ(List()->headerItem()->text(4), QStringLiteral("简写"));
    // No cell's text is cut off at the list's column widths.
    EXPECT_EQ(TextsCutOff(List()), QStringList());
    EXPECT_EQ(List()->currentItem(), nullptr);
    // Nothing current and every box empty when the window opens.
    EXPECT_TRUE(Boxes().count(QLatin1Char('|')) == 6 && Boxes().remove(QLatin1Char('|')).isEmpty());
}

TEST_F(GoodsWindowTest, selecting_a_row_fills_the_boxes_with_the_stored_initials)
{
    InsertGoods("雪碧", "3", "1", "瓶", {}, {}, "SPRITE");
    // The row added after opening shows only once the list is loaded again.
    Open()->GoodsWindowCreated();
    SelectRow(3);
    // The initials box shows the stored SPRITE rather than initials worked out from the name.
    EXPECT_EQ(Boxes(), QStringLiteral("雪碧|3|1|SPRITE|瓶||"));
    SelectRow(0);
    EXPECT_EQ(Boxes(), QStringLiteral("可乐|3|20|KL|瓶|饮料公司|0571-1234"));
}

TEST_F(GoodsWindowTest, typing_a_name_recomputes_the_initials_after_every_key)
{
    QLineEdit *name = Box("商品名称");
    // Each key recomputes the initials, upper-casing Latin letters: "c" gives "C", then "cola"
    // gives "COLA".
    QTest::keyClicks(name, QStringLiteral("c"));
    EXPECT_EQ(Box("拼音框")->text(), QStringLiteral("C"));
    QTest::keyClicks(name, QStringLiteral("ola"));
    EXPECT_EQ(Box("拼音框")->text(), QStringLiteral("COLA"));
    // Setting the text without keys recomputes too; the space and digits are kept and letters
    // upper-cased.
    name->setText(QStringLiteral("矿泉水 550ml"));
    EXPECT_EQ(Box("拼音框")->text(), QStringLiteral("KQS 550ML"));
    name->clear();
    EXPECT_TRUE(Box("拼音框")->text().isEmpty());
}

TEST_F(GoodsWindowTest, the_unit_buttons_write_their_unit)
{
    Unit<QRadioButton>("单选框3")->click();
    EXPECT_EQ(Box("单位")->text(), QStringLiteral("罐"));
    Unit<QRadioButton>("单选框2")->click();
    EXPECT_EQ(Box("单位")->text(), QStringLiteral("包"));
    Unit<QRadioButton>("单选框1")->click();
    EXPECT_EQ(Box("单位")->text(), QStringLiteral("瓶"));
}

TEST_F(GoodsWindowTest, adding_checks_name_price_and_unit_then_stores_and_reopens_empty)
{
    // The message names the first empty box, which gets the focus.
    const struct
    {
        const char *name, *price, *unit, *focus, *message;
    } refused[] = {
        {"", "3", "瓶", "商品名称", "请确认您添加正确：商品名称不能为空"},
        {"", "", "", "商品名称", "请确认您添加正确：商品名称不能为空"},
        {"雪碧", "", "", "价格", "请确认您添加正确：价格不能为空"},
        {"雪碧", "3", "", "单位", "请确认您添加正确：单位不能为空"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message);
        FillBoxes(c.name, c.price, "", c.unit);
        Click("按钮1");
        ExpectOneMessage(c.message, 0);
        EXPECT_EQ(Open()->focusWidget(), Box(c.focus));
    }
    // None of the four refused adds stored a row.
    EXPECT_EQ(StoredGoods().size(), 3);

    // QPointer turns null once the old window is deleted, so its deletion can be checked without a
    // dangling pointer.
    QPointer<GoodsWindow> before = Open();
    FillBoxes("雪碧", "3.5", "", "瓶");
    // Typed over the initials the name produced; the typed text is stored as is.
    Box("拼音框")->setText(QStringLiteral("typed"));
    Box("提供商编辑框")->setText(QStringLiteral("饮料公司"));
    Click("按钮1");
    ExpectOneMessage("添加成功", 64, "添加成功");
    // The empty stock box is stored as an empty field.
    EXPECT_EQ(StoredGoods().last(), QStringLiteral("雪碧|3.5||瓶|typed|饮料公司|"));
    ASSERT_NE(Open(), nullptr);
    EXPECT_NE(Open(), before.data());
    EXPECT_TRUE(Open()->isVisible());
    EXPECT_EQ(Column(1).last(), QStringLiteral("雪碧"));
    EXPECT_EQ(Boxes(), QStringLiteral("||||||"));
    // The old window goes only once deferred deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
}

TEST_F(GoodsWindowTest, modifying_writes_the_boxes_to_the_current_row_and_replaces_the_stock)
{
    SelectRow(1);
    Box("入库数量编辑框")->setText(QStringLiteral("50"));
    Box("价格")->setText(QStringLiteral("5.5"));
    Click("按钮2");
    ExpectOneMessage("更改数据成功！", 0);
    EXPECT_EQ(StoredGoods()[1], QStringLiteral("啤酒|5.5|50|瓶|PJ||"));
    ASSERT_NE(Open(), nullptr);
    // Row 1 now shows 50; the other rows keep their stock.
    EXPECT_EQ(Column(3), QStringList({"20", "50", "3"}));
}

TEST_F(GoodsWindowTest, a_sale_between_listing_and_modifying_keeps_its_stock)
{
    SelectRow(0);
    ASSERT_EQ(Box("入库数量编辑框")->text(), QStringLiteral("20"));
    // The till sells three while the window shows 20.
    const DetailLine sold{List()->topLevelItem(0)->text(0), "可乐", "9", "3", "瓶", "20"};
    // The database stock drops from 20 to 17 while the box still shows 20.
    ASSERT_TRUE(LowerStockOfLines(db, {sold}));
    Box("价格")->setText(QStringLiteral("3.5"));
    Click("按钮2");
    ExpectOneMessage("更改数据成功！", 0);
    // The untouched stock box does not write back the 20 it showed; the sold-down 17 stays.
    EXPECT_EQ(StoredGoods()[0], QStringLiteral("可乐|3.5|17|瓶|KL|饮料公司|0571-1234"));
    EXPECT_EQ(Column(3), QStringList({"17", "9", "3"}));

    // A stock typed by the owner is the new count, sold or not.
    SelectRow(0);
    // After reselecting, the box shows 17 and this sale takes the stored count to 14.
    ASSERT_TRUE(LowerStockOfLines(db, {sold}));
    Box("入库数量编辑框")->setText(QStringLiteral("40"));
    Click("按钮2");
    ExpectOneMessage("更改数据成功！", 0);
    // The typed 40 replaces the 14.
    EXPECT_EQ(StoredGoods()[0], QStringLiteral("可乐|3.5|40|瓶|KL|饮料公司|0571-1234"));
}

TEST_F(GoodsWindowTest, modify_and_delete_without_a_current_row_change_nothing)
{
    const QStringList before = StoredGoods();
    GoodsWindow *open = Open();
    // Focus coming to the list makes no row current.
    List()->setFocus(Qt::TabFocusReason);
    // setFocus alone may deliver no event while the window is inactive, so the FocusIn event is
    // also sent directly.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(List(), &focusIn);
    EXPECT_EQ(List()->currentItem(), nullptr);

    FillBoxes("改名", "1", "1", "瓶");
    Click("按钮2");
    ExpectOneMessage("更改数据失败", 0);
    Click("删除按钮");
    ExpectOneMessage("删除数据失败！@", 64);
    EXPECT_EQ(StoredGoods(), before);
    // A failed modify or delete leaves the same window open.
    EXPECT_EQ(Open(), open);
}

TEST_F(GoodsWindowTest, deleting_from_the_button_or_the_menu_asks_nothing)
{
    SelectRow(0);
    Click("删除按钮");
    // The only recorded message is the result, so no confirmation was asked.
    ExpectOneMessage("删除数据成功", 64);
    EXPECT_EQ(Column(1), QStringList({"啤酒", "雪花啤酒"}));

    // The right click pops up "点我删除" over the list; its one item deletes the current row.
    SelectRow(1);
    const QPoint at = List()->visualItemRect(List()->topLevelItem(1)).center();
    // The signal is emitted directly instead of a real right-click, so the window's own handler
    // pops the menu up.
    emit List()->customContextMenuRequested(at);
    QMenu *menu = Open()->DeleteMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->title(), QStringLiteral("点我删除"));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("删除"));
    menu->actions()[0]->trigger();
    ExpectOneMessage("删除数据成功", 64);
    // Row 1 was 雪花啤酒 after the first delete, leaving only 啤酒.
    EXPECT_EQ(StoredGoods(), QStringList({"啤酒|5|9|瓶|PJ||"}));
    EXPECT_EQ(Column(1), QStringList({"啤酒"}));
}

TEST_F(GoodsWindowTest, searching_lists_the_goods_whose_initials_contain_the_text)
{
    Click("查询_按钮");
    ExpectOneMessage("请输入要查询的内容", 64);
    // An empty search leaves all three rows listed.
    EXPECT_EQ(Column(1).size(), 3);

    Box("查询_编辑框")->setText(QStringLiteral("pj"));
    Click("查询_按钮");
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    // Lower-case "pj" matches the stored PJ and XHPJ but not KL.
    EXPECT_EQ(Column(1), QStringList({"啤酒", "雪花啤酒"}));
    EXPECT_EQ(List()->currentItem(), nullptr);

    Box("查询_编辑框")->setText(QStringLiteral("%"));
    Click("查询_按钮");
    // A percent sign lists nothing, so it does not match every row.
    EXPECT_TRUE(Column(1).isEmpty());
}

} // namespace
