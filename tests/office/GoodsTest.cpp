/*
 * Tests the goods functions (add, modify, delete, read all, search by pinyin initials) against the
 * fixture's database. The fixture's StoredGoods reports each row as
 * name|price|quantity|unit|pinyin|supplier|phone. Typed builds a record from only the three fields
 * that adding requires. Names flattens a read result to its goods names.
 */
#include "OfficeFixture.h"

#include "office/Goods.h"

namespace {

using Goods = OfficeTest;

// Every other field keeps its default, which is empty for QString.
GoodsRecord Typed(const char *name, const char *price, const char *unit)
{
    GoodsRecord goods;
    goods.name = QString::fromUtf8(name);
    goods.price = QString::fromUtf8(price);
    goods.unit = QString::fromUtf8(unit);
    return goods;
}

// A failed read (nullopt) gives the same empty list as no match; tests that must tell the two
// apart check the optional directly.
QStringList Names(const std::optional<QVector<GoodsRecord>> &goods)
{
    QStringList names;
    if (goods) {
        for (const GoodsRecord &row : *goods)
            names << row.name;
    }
    return names;
}

TEST_F(Goods, adding_needs_name_price_and_unit_in_that_order_and_stores_the_texts_as_typed)
{
    // Each entry pairs a refused record with its result; the order of checks shows in ("", "3",
    // "瓶"), which reports MissingName even though price and unit are given.
    const struct
    {
        GoodsRecord typed;
        GoodsAddResult result;
    } refused[] = {
        {Typed("", "", ""), GoodsAddResult::MissingName},
        {Typed("", "3", "瓶"), GoodsAddResult::MissingName},
        {Typed("可乐", "", ""), GoodsAddResult::MissingPrice},
        {Typed("可乐", "3", ""), GoodsAddResult::MissingUnit},
    };
    for (const auto &c : refused)
        EXPECT_EQ(AddGoodsRow(db, c.typed), c.result);
    EXPECT_TRUE(StoredGoods().isEmpty());

    // The price 三元 is not a number, yet it is stored exactly as typed.
    GoodsRecord cola = Typed("可乐", "三元", "瓶");
    cola.pinyin = QStringLiteral("kl");
    cola.supplierName = QStringLiteral("饮料公司");
    cola.supplierPhone = QStringLiteral("0571-1234");
    ASSERT_EQ(AddGoodsRow(db, cola), GoodsAddResult::Added);
    // An empty stock box stores an empty stock.
    EXPECT_EQ(StoredGoods(), QStringList({"可乐|三元||瓶|kl|饮料公司|0571-1234"}));
}

TEST_F(Goods, modifying_replaces_the_columns_of_the_keyed_row_and_a_changed_stock)
{
    InsertGoods("可乐", "3", "20", "瓶", "甲", "1", "KL");
    InsertGoods("雪碧", "3", "7", "瓶", "乙", "2", "XB");
    // Aggregate order is id, name, price, quantity, pinyin, unit, supplier name, supplier phone;
    // the last argument to ModifyGoodsRow is the stock as it was shown.
    GoodsRecord changed{KeyOf("雪碧"), "七喜", "3.5", "4", "QX", "罐", "丙", "3"};
    // The typed stock 4 differs from the shown 7, so 4 is written.
    ASSERT_TRUE(ModifyGoodsRow(db, changed, QStringLiteral("7")));
    EXPECT_EQ(StoredGoods(), QStringList({"可乐|3|20|瓶|KL|甲|1", "七喜|3.5|4|罐|QX|丙|3"}));

    // No key, a key of no row and a key that is no number change nothing.
    for (const char *key : {"", "999", "1 OR 1=1", "abc"}) {
        // Each bad key is tried with the shown stock both equal to and different from the typed
        // one, covering both write paths.
        changed.id = QString::fromUtf8(key);
        EXPECT_FALSE(ModifyGoodsRow(db, changed, QStringLiteral("7"))) << key;
        EXPECT_FALSE(ModifyGoodsRow(db, changed, QStringLiteral("4"))) << key;
    }
    EXPECT_EQ(StoredGoods(), QStringList({"可乐|3|20|瓶|KL|甲|1", "七喜|3.5|4|罐|QX|丙|3"}));
}

TEST_F(Goods, modifying_with_the_stock_as_shown_keeps_what_the_till_sold_meanwhile)
{
    InsertGoods("可乐", "3", "10", "瓶", "甲", "1", "KL");
    const QString key = KeyOf("可乐");
    // Listed with 10; the till sells 3 before the owner changes the price.
    Exec(QStringLiteral("UPDATE 商品 SET 数量 = '7' WHERE 编号 = ?"), {key.toLongLong()});
    GoodsRecord changed{key, "可乐", "3.5", "10", "KL", "瓶", "甲", "1"};
    // The typed stock equals the shown 10, so the stored 7 is kept while the price becomes 3.5.
    ASSERT_TRUE(ModifyGoodsRow(db, changed, QStringLiteral("10")));
    EXPECT_EQ(StoredGoods(), QStringList({"可乐|3.5|7|瓶|KL|甲|1"}));

    // A stock the owner typed is the new count, whatever was sold.
    changed.quantity = QStringLiteral("50");
    ASSERT_TRUE(ModifyGoodsRow(db, changed, QStringLiteral("10")));
    EXPECT_EQ(StoredGoods(), QStringList({"可乐|3.5|50|瓶|KL|甲|1"}));
    // An empty typed stock differs from the shown 50, so it is written as an empty value.
    changed.quantity = QString();
    ASSERT_TRUE(ModifyGoodsRow(db, changed, QStringLiteral("50")));
    EXPECT_EQ(StoredGoods(), QStringList({"可乐|3.5||瓶|KL|甲|1"}));
}

TEST_F(Goods, deleting_removes_the_keyed_row_only)
{
    // The defaults of InsertGoods give unit 瓶 and empty pinyin and supplier fields, as the
    // expected text below shows.
    InsertGoods("可乐", "3", "20");
    InsertGoods("雪碧", "3", "7");
    const QString key = KeyOf("可乐");
    for (const char *other : {"", "999", "x"})
        EXPECT_FALSE(DeleteGoodsRow(db, QString::fromUtf8(other))) << other;
    ASSERT_TRUE(DeleteGoodsRow(db, key));
    EXPECT_EQ(StoredGoods(), QStringList({"雪碧|3|7|瓶|||"}));
    // Gone already: the second delete finds nothing.
    EXPECT_FALSE(DeleteGoodsRow(db, key));
}

TEST_F(Goods, reads_every_row_in_key_order_and_searches_the_initials_literally)
{
    InsertGoods("啤酒", "5", "9", "瓶", {}, {}, "PJ");
    InsertGoods("雪花啤酒", "6", "9", "瓶", {}, {}, "XHPJ");
    InsertGoods("可乐", "3", "9", "瓶", {}, {}, "KL");
    // Initials containing % and _ let the searches check that these characters match themselves
    // rather than acting as wildcards.
    InsertGoods("百分之百", "3", "9", "瓶", {}, {}, "B%B");
    InsertGoods("下划线", "3", "9", "瓶", {}, {}, "X_Y");

    const auto all = ReadAllGoods(db);
    ASSERT_TRUE(all);
    EXPECT_EQ(Names(all), QStringList({"啤酒", "雪花啤酒", "可乐", "百分之百", "下划线"}));
    EXPECT_EQ((*all)[2].id, KeyOf("可乐"));
    EXPECT_EQ((*all)[2].pinyin, QStringLiteral("KL"));

    const struct
    {
        const char *text;
        QStringList names;
    } searches[] = {
        {"pj", {"啤酒", "雪花啤酒"}},
        {"HP", {"雪花啤酒"}},
        {"%", {"百分之百"}},
        {"_", {"下划线"}},
        {"B_B", {}},
        {"ZZ", {}},
    };
    // The expected results show the search is case-insensitive and matches anywhere in the
    // initials: pj finds PJ and XHPJ, and HP finds XHPJ.
    for (const auto &s : searches)
        EXPECT_EQ(Names(SearchGoodsByPinyin(db, QString::fromUtf8(s.text))), s.names) << s.text;

    // With the connection closed, both reads return nullopt rather than an empty list.
    db.Close();
    EXPECT_FALSE(ReadAllGoods(db));
    EXPECT_FALSE(SearchGoodsByPinyin(db, QStringLiteral("pj")));
}

} // namespace
