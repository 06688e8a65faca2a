/*
 * Tests the picked-goods list of a sale, the stock checks made before adding to it, the ticket
 * rows made from it, and the two sales queries that feed it from the database. Goods builds a pick
 * row with a fixed supplier and phone, so the stock messages can be checked for them. The
 * parameterized cases add goods one after another, then compare the merged lines and the total
 * text. StockCovers is checked against a list that already holds a same-named row under another
 * id, so only lines of the same id can count. The query tests run on the shared floor database
 * fixture.
 */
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

// Fields go id, name, price, stock, unit, supplier, phone. The unit defaults to 瓶.
GoodsPickRow Goods(const char *id, const char *name, const char *price, const char *stock,
                   const char *unit = "瓶")
{
    return {QString::fromUtf8(id),        QString::fromUtf8(name), QString::fromUtf8(price),
            QString::fromUtf8(stock),     QString::fromUtf8(unit), QStringLiteral("张三"),
            QStringLiteral("13800000000")};
}

// One Add call: the goods picked and the quantity text entered for them.
struct Addition
{
    GoodsPickRow goods;
    const char *quantity;
};

// Expected lines use the DetailLine order: id, name, amount, quantity, unit, stock seen.
struct LinesCase
{
    const char *what;
    QVector<Addition> additions;
    QVector<DetailLine> lines;
    const char *total;
};

// Lets gtest show a failing parameter by its description.
void PrintTo(const LinesCase &c, std::ostream *out)
{
    *out << c.what;
}

class SaleGoodsLinesAdd : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(SaleGoodsLinesAdd, merges_by_goods_and_totals_to_the_cent)
{
    SaleGoodsLines lines;
    for (const Addition &addition : GetParam().additions)
        lines.Add(addition.goods, QString::fromUtf8(addition.quantity));
    EXPECT_EQ(lines.Lines(), GetParam().lines);
    EXPECT_EQ(lines.TotalText(), QString::fromUtf8(GetParam().total));
}

// Amounts come out in decimal cents, not binary doubles: 0.35×3 gives 1.05, 0.1+0.2 gives 0.3, and
// 99999.99 + 2×0.01 gives 100000.01. In the merge case 可乐 3×3=9 plus 2×3=6 gives 15 for quantity
// 5, and with 雪碧 the total is 19. The two-id case gives 3×3+1×3=12 and 7×2.5=17.5, for a total of
// 29.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaleGoodsLinesAdd,
    ::testing::Values(
        LinesCase{"none", {}, {}, "0"},
        LinesCase{"one line is quantity times price",
                  {{Goods("7", "啤酒", "5", "4"), "4"}},
                  {{"7", "啤酒", "20", "4", "瓶", "4"}},
                  "20"},
        // Picked again from a refilled goods list, the goods add amount and quantity to their
        // line, whose stock seen stays the first.
        LinesCase{"the same goods merge into their first line",
                  {{Goods("1", "可乐", "3", "5"), "3"},
                   {Goods("2", "雪碧", "4", "9"), "1"},
                   {Goods("1", "可乐", "3", "2"), "2"}},
                  {{"1", "可乐", "15", "5", "瓶", "5"}, {"2", "雪碧", "4", "1", "瓶", "9"}},
                  "19"},
        // Another goods row of the same name has its own stock to lower: a line of its own.
        LinesCase{"goods of one name and two 编号 stay two lines",
                  {{Goods("1", "可乐", "3", "5"), "3"},
                   {Goods("3", "可乐", "2.5", "7", "罐"), "7"},
                   {Goods("1", "可乐", "3", "5"), "1"}},
                  {{"1", "可乐", "12", "4", "瓶", "5"}, {"3", "可乐", "17.5", "7", "罐", "7"}},
                  "29.5"},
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
    // A copy is kept so the out-of-range removals can be shown to change nothing.
    const SaleGoodsLines both = lines;
    // Indexes below zero or at the size or beyond are ignored.
    lines.RemoveAt(-1);
    lines.RemoveAt(2);
    EXPECT_EQ(lines, both);
    lines.RemoveAt(0);
    ASSERT_EQ(lines.Lines().size(), 1);
    EXPECT_EQ(lines.Lines()[0].goodsName, QStringLiteral("雪碧"));
    EXPECT_EQ(lines.TotalText(), QStringLiteral("4"));
    lines.RemoveAt(0);
    EXPECT_TRUE(lines.IsEmpty());
    // An empty list totals "0", not an empty text.
    EXPECT_EQ(lines.TotalText(), QStringLiteral("0"));
}

TEST(SaleGoodsLines, tickets_print_name_quantity_and_amount_of_each_line)
{
    SaleGoodsLines lines;
    lines.Add(Goods("7", "可乐", "3", "5"), QStringLiteral("2"));
    lines.Add(Goods("9", "啤酒", "5.05", "50"), QStringLiteral("10"));
    // 5.05×10 prints as 50.5, so the amount text drops trailing zeros.
    const QList<TicketGoodsLine> goods = TicketGoodsLines(lines.Lines());
    ASSERT_EQ(goods.size(), 2);
    const auto fields = [](const TicketGoodsLine &line) {
        return QStringList({line.name, line.quantity, line.amount});
    };
    EXPECT_EQ(fields(goods[0]), QStringList({"可乐", "2", "6"}));
    EXPECT_EQ(fields(goods[1]), QStringList({"啤酒", "10", "50.5"}));
}

struct StockCase
{
    // Stock text as read from the goods row, which need not be a number.
    const char *stock;
    const char *quantity;
    const char *held; // already in the line of the same goods; nullptr: no line
    bool covered;
};

void PrintTo(const StockCase &c, std::ostream *out)
{
    *out << "stock " << c.stock << " quantity " << c.quantity << " held "
         << (c.held ? c.held : "none");
}

class StockTest : public ::testing::TestWithParam<StockCase>
{
};

// Another goods row of the same name always holds 4 in the lines: it never counts.
TEST_P(StockTest, counts_what_the_lines_hold_of_the_same_goods)
{
    const StockCase &c = GetParam();
    SaleGoodsLines lines;
    lines.Add(Goods("2", "可乐", "3", "9"), QStringLiteral("4"));
    // Id 1 differs from the id-2 line already added, so that line's 4 never counts against this
    // stock.
    const GoodsPickRow goods = Goods("1", "可乐", "3", c.stock);
    if (c.held)
        lines.Add(goods, QString::fromUtf8(c.held));
    EXPECT_EQ(lines.StockCovers(goods, QString::fromUtf8(c.quantity)), c.covered);
}

// Covered means the quantity plus what a line of the same id holds is at most the stock. For
// example 3 held plus 2 is 5 of 5, which is covered, while 2 held plus 1 is 3, above 2.5. A
// negative or unreadable stock covers nothing, not even 0, and "007" is refused. A stock of 1e19
// still covers 9999 + 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockTest,
    ::testing::Values(StockCase{"5", "5", nullptr, true}, StockCase{"5", "6", nullptr, false},
                      StockCase{"2.5", "2", nullptr, true}, StockCase{"2.5", "3", nullptr, false},
                      StockCase{"5", "0", nullptr, true}, StockCase{"-1", "0", nullptr, false},
                      StockCase{"-1", "1", nullptr, false}, StockCase{"abc", "1", nullptr, false},
                      StockCase{"5", "007", nullptr, false},
                      StockCase{"-1e19", "1", nullptr, false},
                      StockCase{"1e19", "9999", nullptr, true}, StockCase{"5", "3", "3", false},
                      StockCase{"5", "2", "3", true}, StockCase{"5", "0", "5", true},
                      StockCase{"5", "1", "5", false}, StockCase{"2.5", "1", "2", false},
                      StockCase{"1e19", "9999", "9999", true}));

TEST(StockTest, no_stock_is_a_whole_zero_and_both_messages_name_the_supplier)
{
    // Stock below one whole unit counts as none (0.5 does), while negative stock still counts as
    // some.
    EXPECT_FALSE(HasStockLeft(Goods("1", "可乐", "3", "0")));
    EXPECT_FALSE(HasStockLeft(Goods("1", "可乐", "3", "0.5")));
    EXPECT_TRUE(HasStockLeft(Goods("1", "可乐", "3", "-2")));
    EXPECT_TRUE(HasStockLeft(Goods("1", "可乐", "3", "1")));
    // The no-stock message prints the stock as 0 for 0.5, while the shortage message prints the
    // stored 2.5. Both end with the supplier and phone after a "\r\n".
    EXPECT_EQ(NoStockMessage(Goods("1", "可乐", "3", "0.5")),
              QStringLiteral("可乐库存不足现在剩余0件\r\n请联系提供商进货\r\n张三：13800000000"));
    EXPECT_EQ(StockShortMessage(Goods("1", "可乐", "3", "2.5")),
              QStringLiteral("可乐库存不足剩余2.5\r\n请联系提供商进货\r\n张三：13800000000"));
}

using SalesQueriesTest = FloorDatabaseTest;

TEST_F(SalesQueriesTest, goods_for_pick_are_all_rows_or_those_whose_pinyin_holds_the_text)
{
    // The last argument is the pinyin code searched; 无拼音 is added without one.
    const QString cola = AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"),
                                  QStringLiteral("KL"));
    AddGoods(QStringLiteral("百分"), QStringLiteral("4"), QStringLiteral("2"),
             QStringLiteral("B%F"));
    AddGoods(QStringLiteral("无拼音"), QStringLiteral("5"), QStringLiteral("1"));

    // An empty filter returns every row, with 无拼音 third, after the two added before it.
    const QVector<GoodsPickRow> all = ReadGoodsForPick(db, {});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0],
              (GoodsPickRow{cola, QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"),
                            QStringLiteral("瓶"), QStringLiteral("张三"),
                            QStringLiteral("13800000000")}));
    EXPECT_EQ(all[2].goodsName, QStringLiteral("无拼音"));

    // "%" and "_" are matched as plain characters, not LIKE wildcards: "%" finds only B%F, and
    // "_X" finds nothing.
    const QVector<GoodsPickRow> percent = ReadGoodsForPick(db, QStringLiteral("%"));
    ASSERT_EQ(percent.size(), 1);
    EXPECT_EQ(percent[0].goodsName, QStringLiteral("百分"));
    EXPECT_EQ(ReadGoodsForPick(db, QStringLiteral("l")).size(), 1); // LIKE ignores ASCII case
    EXPECT_TRUE(ReadGoodsForPick(db, QStringLiteral("_X")).isEmpty());
}

TEST_F(SalesQueriesTest, members_by_card_match_exactly_and_a_failed_read_is_told)
{
    // A card ending in "_" sits next to the card searched, to show the match is exact.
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
    // Card match is case-sensitive. No match gives an empty vector, not an empty optional.
    EXPECT_EQ(ReadMembersByCard(db, QStringLiteral("ab12")), QVector<MemberCardRow>{});

    // With the connection closed, the member read reports failure with an empty optional, while
    // the goods read gives only an empty list.
    db.Close();
    EXPECT_FALSE(ReadMembersByCard(db, QStringLiteral("AB12")).has_value());
    EXPECT_TRUE(ReadGoodsForPick(db, {}).isEmpty());
}

} // namespace
