/*
 * Tests OpeningParty, which holds the counts, the prices from settings and the goods lines while a
 * table is opened, and derives the amounts shown from them. Shown joins the seven displayed fields
 * with '|', so a single string describes the whole window state. Each PartyCase applies its input
 * to a new party built from its prices. The other tests check which counts are valid and what
 * HandOver passes on.
 */
#include "sales/OpeningParty.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The prices are given in the order adult, child, deposit.
SettingsPrices Prices(const char *adult, const char *child, const char *deposit)
{
    return {QString::fromUtf8(adult), QString::fromUtf8(child), QString::fromUtf8(deposit)};
}

// A goods row whose only varying parts are the name and the unit price.
GoodsPickRow Goods(const char *name, const char *price)
{
    return {QStringLiteral("1"),
            QString::fromUtf8(name),
            QString::fromUtf8(price),
            QStringLiteral("100"),
            QStringLiteral("瓶"),
            {},
            {}};
}

// adults | children | diners | table | goods | deposit | due, as the window shows them.
QString Shown(const OpeningParty &party)
{
    return QStringList{party.Adults(),     party.Children(), party.Diners(),   party.TableAmount(),
                       party.GoodsTotal(), party.Deposit(),  party.AmountDue()}
        .join(u'|');
}

// what names the case, input is applied to a new party, and shown is the expected Shown() text.
struct PartyCase
{
    const char *what;
    SettingsPrices prices;
    std::function<void(OpeningParty &)> input;
    const char *shown;
};

void PrintTo(const PartyCase &c, std::ostream *out)
{
    *out << c.what;
}

class OpeningPartyAmounts : public ::testing::TestWithParam<PartyCase>
{
};

// A party built from the case's prices receives the case's input before the shown fields are
// compared.
TEST_P(OpeningPartyAmounts, follow_what_was_given)
{
    OpeningParty party(GetParam().prices);
    GetParam().input(party);
    EXPECT_EQ(Shown(party), QString::fromUtf8(GetParam().shown));
}

// In "adults and children", the table amount is 2 × 38 + 1 × 18 = 94, the goods are 2 × 3 = 6, and
// the deposit is 3 diners × 10 = 30, giving 94 + 6 + 30 = 130 due. Goods with no counts give an
// empty table amount and a deposit of 0, so 6 is due.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningPartyAmounts,
    ::testing::Values(
        PartyCase{"nothing given yet", Prices("38", "18", "10"), [](OpeningParty &) {}, "||||||"},
        PartyCase{"goods before any count", Prices("38", "18", "10"),
                  [](OpeningParty &p) { p.AddGoods(Goods("可乐", "3"), QStringLiteral("2")); },
                  "||||6|0|6"},
        PartyCase{"adults and children", Prices("38", "18", "10"),
                  [](OpeningParty &p) {
                      p.TypeAdults(QStringLiteral("2"));
                      p.TypeChildren(QStringLiteral("1"));
                      p.AddGoods(Goods("可乐", "3"), QStringLiteral("2"));
                  },
                  "2|1|3|94|6|30|130"},
        // 3 × 0.35 is 1.0499999999999998 in binary: each kind is rounded before the sum.
        PartyCase{"amounts rounded to the cent", Prices("100.1", "0.35", "0"),
                  [](OpeningParty &p) {
                      // The table amount is rounded per kind: 100.1 for the adult plus 1.05 for
                      // three children gives 101.15.
                      p.TypeAdults(QStringLiteral("1"));
                      p.TypeChildren(QStringLiteral("3"));
                  },
                  "1|3|4|101.15|0|0|101.15"},
        PartyCase{"leading zeros", Prices("38", "18", "0"),
                  [](OpeningParty &p) { p.TypeAdults(QStringLiteral("007")); }, "7||7|266|0|0|266"},
        PartyCase{"a count typed and cleared again", Prices("38", "18", "10"),
                  [](OpeningParty &p) {
                      p.TypeAdults(QStringLiteral("2"));
                      // Clearing the count empties the count fields, while the amounts stay at 0
                      // instead of going blank.
                      p.TypeAdults(QString());
                  },
                  "||0|0|0|0|0"},
        PartyCase{"the last goods line removed", Prices("38", "18", "10"),
                  [](OpeningParty &p) {
                      p.AddGoods(Goods("可乐", "3"), QStringLiteral("2"));
                      p.RemoveGoodsAt(0);
                  },
                  "||||0|0|0"}));

TEST(OpeningParty, counts_are_empty_or_whole_numbers_up_to_9999)
{
    // An empty count is valid, as are whole numbers up to 9999 written with leading zeros.
    for (const char *valid : {"", "0", "9999", "007"}) {
        OpeningParty party;
        party.TypeAdults(QString::fromUtf8(valid));
        EXPECT_TRUE(party.CountsAreValid()) << valid;
    }
    // Refused counts are one past the limit, a number far beyond it, a fraction, a negative number
    // and letters.
    for (const char *refused : {"10000", "12345678901234567890", "1.5", "-1", "a"}) {
        OpeningParty party;
        party.TypeChildren(QString::fromUtf8(refused));
        EXPECT_FALSE(party.CountsAreValid()) << refused;
    }
}

TEST(OpeningParty, hands_over_its_amounts_counts_and_goods_with_the_table_and_serial)
{
    OpeningParty party(Prices("38", "18", "10"));
    party.TypeAdults(QStringLiteral("2"));
    party.AddGoods(Goods("可乐", "3"), QStringLiteral("2"));
    const OpenTableHandOver handOver
        = party.HandOver(QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("2024050001"));
    EXPECT_EQ(handOver.tableId, QStringLiteral("12"));
    EXPECT_EQ(handOver.tableNumber, QStringLiteral("3"));
    EXPECT_EQ(handOver.serial, QStringLiteral("2024050001"));
    // With 2 × 38 = 76 for the table, 6 for goods and 2 × 10 = 20 deposit, 102 is due. The untyped
    // children count is handed over empty.
    EXPECT_EQ(QStringList({handOver.amountDue, handOver.deposit, handOver.adults, handOver.children,
                           handOver.diners})
                  .join(u'|'),
              QStringLiteral("102|20|2||2"));
    // The goods lines are handed over exactly as the party holds them.
    EXPECT_EQ(handOver.lines, party.GoodsLines().Lines());
}

} // namespace
