#include "sales/SaleGoodsLines.h"

#include "FloorDatabase.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "sales/PosTicket.h"
#include "sales/SalesQueries.h"
#include "support/FloorRows.h"
#include "support/TempRunFolder.h"

#include <gtest/gtest.h>

namespace {

GoodsPickRow Goods(const char *id, const char *name, const char *price, const char *stock,
                   const char *unit = "瓶")
{
    return {QString::fromUtf8(id),        QString::fromUtf8(name), QString::fromUtf8(price),
            QString::fromUtf8(stock),     QString::fromUtf8(unit), QStringLiteral("张三"),
            QStringLiteral("13800000000")};
}

struct Addition
{
    GoodsPickRow goods;
    const char *quantity;
};

struct LinesCase
{
    const char *what;
    QVector<Addition> additions;
    QVector<DetailLine> lines;
    const char *total;
};

void PrintTo(const LinesCase &c, std::ostream *out)
{
    *out << c.what;
}

class SaleGoodsLinesAdd : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(SaleGoodsLinesAdd, merges_by_name_and_totals_to_the_cent)
{
    SaleGoodsLines lines;
    for (const Addition &addition : GetParam().additions)
        lines.Add(addition.goods, QString::fromUtf8(addition.quantity));
    EXPECT_EQ(lines.Lines(), GetParam().lines);
    EXPECT_EQ(lines.TotalText(), QString::fromUtf8(GetParam().total));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaleGoodsLinesAdd,
    ::testing::Values(
        LinesCase{"none", {}, {}, "0"},
        LinesCase{"one line is quantity times price",
                  {{Goods("7", "啤酒", "5", "4"), "4"}},
                  {{"7", "啤酒", "20", "4", "瓶", "4"}},
                  "20"},
        // The second 可乐 row of the goods list has its own 编号, price, unit and stock: the
        // line keeps the first ones and adds amount and quantity.
        LinesCase{"the same name merges into the first line",
                  {{Goods("1", "可乐", "3", "5"), "3"},
                   {Goods("2", "雪碧", "4", "9"), "1"},
                   {Goods("3", "可乐", "2.5", "7", "罐"), "7"}},
                  {{"1", "可乐", "26.5", "10", "瓶", "5"}, {"2", "雪碧", "4", "1", "瓶", "9"}},
                  "30.5"},
        LinesCase{"a line amount is rounded to the cent",
                  {{Goods("1", "小菜", "0.35", "9"), "3"}},
                  {{"1", "小菜", "1.05", "3", "瓶", "9"}},
                  "1.05"},
        LinesCase{"amounts add exactly",
                  {{Goods("1", "甲", "0.1", "9"), "1"}, {Goods("2", "乙", "0.2", "9"), "1"}},
                  {{"1", "甲", "0.1", "1", "瓶", "9"}, {"2", "乙", "0.2", "1", "瓶", "9"}},
                  "0.3"},
        LinesCase{"large amounts keep their cents",
                  {{Goods("1", "甲", "99999.99", "9"), "1"}, {Goods("2", "乙", "0.01", "9"), "2"}},
                  {{"1", "甲", "99999.99", "1", "瓶", "9"}, {"2", "乙", "0.02", "2", "瓶", "9"}},
                  "100000.01"}));

TEST(SaleGoodsLines, removes_the_line_at_a_row_and_nothing_outside_them)
{
    SaleGoodsLines lines;
    lines.Add(Goods("1", "可乐", "3", "5"), QStringLiteral("2"));
    lines.Add(Goods("2", "雪碧", "4", "9"), QStringLiteral("1"));
    const SaleGoodsLines both = lines;
    lines.RemoveAt(-1);
    lines.RemoveAt(2);
    EXPECT_EQ(lines, both);
    lines.RemoveAt(0);
    ASSERT_EQ(lines.Lines().size(), 1);
    EXPECT_EQ(lines.Lines()[0].goodsName, QStringLiteral("雪碧"));
    EXPECT_EQ(lines.TotalText(), QStringLiteral("4"));
    lines.RemoveAt(0);
    EXPECT_TRUE(lines.IsEmpty());
    EXPECT_EQ(lines.TotalText(), QStringLiteral("0"));
}

TEST(SaleGoodsLines, tickets_print_name_quantity_and_amount_of_each_line)
{
    SaleGoodsLines lines;
    lines.Add(Goods("7", "可乐", "3", "5"), QStringLiteral("2"));
    lines.Add(Goods("9", "啤酒", "5.05", "50"), QStringLiteral("10"));
    const QList<TicketGoodsLine> goods = TicketGoodsLines(lines.Lines());
    ASSERT_EQ(goods.size(), 2);
    EXPECT_EQ(goods[0].name + goods[0].quantity + goods[0].amount, QStringLiteral("可乐26"));
    EXPECT_EQ(goods[1].name + goods[1].quantity + goods[1].amount, QStringLiteral("啤酒1050.5"));
}

struct StockCase
{
    const char *stock;
    const char *quantity;
    bool covered;
};

void PrintTo(const StockCase &c, std::ostream *out)
{
    *out << "stock " << c.stock << " quantity " << c.quantity;
}

class StockTest : public ::testing::TestWithParam<StockCase>
{
};

TEST_P(StockTest, compares_whole_numbers)
{
    const GoodsPickRow goods = Goods("1", "可乐", "3", GetParam().stock);
    EXPECT_EQ(StockCoversQuantity(goods, QString::fromUtf8(GetParam().quantity)),
              GetParam().covered);
}

INSTANTIATE_TEST_SUITE_P(Cases, StockTest,
                         ::testing::Values(StockCase{"5", "5", true}, StockCase{"5", "6", false},
                                           StockCase{"2.5", "2", true},
                                           StockCase{"2.5", "3", false}, StockCase{"5", "0", true},
                                           StockCase{"-1", "0", false}, StockCase{"-1", "1", false},
                                           StockCase{"abc", "1", false},
                                           StockCase{"5", "007", false},
                                           StockCase{"-1e19", "1", false},
                                           StockCase{"1e19", "9999", true}));

TEST(StockTest, no_stock_is_a_whole_zero_and_both_messages_name_the_supplier)
{
    EXPECT_FALSE(HasStockLeft(Goods("1", "可乐", "3", "0")));
    EXPECT_FALSE(HasStockLeft(Goods("1", "可乐", "3", "0.5")));
    EXPECT_TRUE(HasStockLeft(Goods("1", "可乐", "3", "-2")));
    EXPECT_TRUE(HasStockLeft(Goods("1", "可乐", "3", "1")));
    EXPECT_EQ(NoStockMessage(Goods("1", "可乐", "3", "0.5")),
              QStringLiteral("可乐库存不足现在剩余0件\r\n请联系提供商进货\r\n张三：13800000000"));
    EXPECT_EQ(StockShortMessage(Goods("1", "可乐", "3", "2.5")),
              QStringLiteral("可乐库存不足剩余2.5\r\n请联系提供商进货\r\n张三：13800000000"));
}

using SalesQueriesTest = FloorDatabaseTest;

TEST_F(SalesQueriesTest, goods_for_pick_are_all_rows_or_those_whose_pinyin_holds_the_text)
{
    const QString cola = AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"),
                                  QStringLiteral("KL"));
    AddGoods(QStringLiteral("百分"), QStringLiteral("4"), QStringLiteral("2"),
             QStringLiteral("B%F"));
    AddGoods(QStringLiteral("无拼音"), QStringLiteral("5"), QStringLiteral("1"));

    const QVector<GoodsPickRow> all = ReadGoodsForPick(db, {});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0],
              (GoodsPickRow{cola, QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"),
                            QStringLiteral("瓶"), QStringLiteral("张三"),
                            QStringLiteral("13800000000")}));
    EXPECT_EQ(all[2].goodsName, QStringLiteral("无拼音"));

    const QVector<GoodsPickRow> percent = ReadGoodsForPick(db, QStringLiteral("%"));
    ASSERT_EQ(percent.size(), 1);
    EXPECT_EQ(percent[0].goodsName, QStringLiteral("百分"));
    EXPECT_EQ(ReadGoodsForPick(db, QStringLiteral("l")).size(), 1); // LIKE ignores ASCII case
    EXPECT_TRUE(ReadGoodsForPick(db, QStringLiteral("_X")).isEmpty());
}

TEST_F(SalesQueriesTest, members_by_card_match_exactly_and_a_failed_read_is_told)
{
    const QString id = AddMember(QStringLiteral("AB12"), QStringLiteral("王五"), 50, 4, 200);
    AddMember(QStringLiteral("AB1_"), QStringLiteral("赵六"));

    const std::optional<QVector<MemberCardRow>> found
        = ReadMembersByCard(db, QStringLiteral("AB12"));
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->at(0).id, id);
    EXPECT_EQ(found->at(0).name, QStringLiteral("王五"));
    EXPECT_EQ(found->at(0).points.toDouble(), 50);
    EXPECT_EQ(found->at(0).visits, QStringLiteral("4"));
    EXPECT_EQ(ReadMembersByCard(db, QStringLiteral("ab12")), QVector<MemberCardRow>{});

    db.Close();
    EXPECT_FALSE(ReadMembersByCard(db, QStringLiteral("AB12")).has_value());
    EXPECT_TRUE(ReadGoodsForPick(db, {}).isEmpty());
}

} // namespace
