/*
 * Checks how bill serials are proposed. The serial is the year and month of today followed by a
 * counter: the counter of the last serial plus one, padded to four digits. The parameterised cases
 * call BillSerialAfter directly. The fixture tests open the sales window on table 3 and read the
 * serial it proposes in 自动编号, after the given bills are inserted.
 */
#include "OpenTableFixture.h"

#include "sales/BillSerialNumber.h"

namespace {

struct SerialCase
{
    // The serial of the last bill, which may be empty or not a serial at all.
    const char *lastSerial;
    QDate today;
    const char *expected;
};

void PrintTo(const SerialCase &c, std::ostream *out)
{
    *out << '"' << c.lastSerial << "\" on " << c.today.toString(Qt::ISODate).toStdString();
}

class BillSerialAfterCases : public ::testing::TestWithParam<SerialCase>
{
};

TEST_P(BillSerialAfterCases, continues_the_last_counter)
{
    const SerialCase &c = GetParam();
    // For example, "2024050009" on 2024-05-06 gives the prefix 202405 and the counter 9 + 1, so
    // "2024050010".
    EXPECT_EQ(BillSerialAfter(QString::fromUtf8(c.lastSerial), c.today),
              QString::fromUtf8(c.expected));
}

const QDate may(2024, 5, 6);

INSTANTIATE_TEST_SUITE_P(
    Cases, BillSerialAfterCases,
    ::testing::Values(
        SerialCase{"", may, "2024050001"}, SerialCase{"2024050009", may, "2024050010"},
        SerialCase{"2024050099", may, "2024050100"}, SerialCase{"2024050999", may, "2024051000"},
        SerialCase{"2024059999", may, "20240510000"}, SerialCase{"20240510000", may, "2024050001"},
        // an earlier month does not reset the counter
        SerialCase{"2024040123", may, "2024050124"},
        SerialCase{"2023120123", QDate(2024, 1, 2), "2024010124"},
        SerialCase{"", QDate(2024, 9, 30), "2024090001"},
        SerialCase{"", QDate(2024, 10, 1), "2024100001"},
        SerialCase{"", QDate(2024, 12, 31), "2024120001"},
        // last four characters that are not a number count as 0
        SerialCase{"20240512ab", may, "2024050001"}, SerialCase{"2024 5%_1", may, "2024050001"},
        // shorter than four characters: the whole text
        SerialCase{"12", may, "2024050013"}, SerialCase{"x", may, "2024050001"}));

using OpenTableSerial = SaleFixture;

TEST_F(OpenTableSerial, proposes_the_first_serial_of_the_month_without_bills)
{
    OpenTableWindow *window = OpenTable(3);
    EXPECT_EQ(TextOf(window, QStringLiteral("自动编号")), QStringLiteral("2024050001"));
}

// The second insert has the higher key, so its counter 5 is continued even though 9000 is larger.
TEST_F(OpenTableSerial, continues_from_the_bill_with_the_highest_key_not_the_greatest_serial)
{
    Exec(QStringLiteral("INSERT INTO 账单 (流水编号) VALUES ('2024059000')"));
    Exec(QStringLiteral("INSERT INTO 账单 (流水编号) VALUES ('2024050005')"));
    OpenTableWindow *window = OpenTable(3);
    EXPECT_EQ(TextOf(window, QStringLiteral("自动编号")), QStringLiteral("2024050006"));
}

// The payment refuses a serial a bill holds: after 10000 the counter passes the held ones.
TEST_F(OpenTableSerial, proposes_a_serial_no_bill_holds_after_the_counter_went_round)
{
    for (const char *serial : {"2024050001", "2024050002", "20240510000"})
        Exec(QStringLiteral("INSERT INTO 账单 (流水编号) VALUES (?)"), {QString::fromUtf8(serial)});
    OpenTableWindow *window = OpenTable(3);
    EXPECT_EQ(TextOf(window, QStringLiteral("自动编号")), QStringLiteral("2024050003"));
}

// Typing "20%24_05a01" keeps only its digits, "20240501".
TEST_F(OpenTableSerial, serial_box_takes_digits_only)
{
    OpenTableWindow *window = OpenTable(3);
    QLineEdit *serial = UnitOf<QLineEdit>(window, QStringLiteral("自动编号"));
    serial->clear();
    QTest::keyClicks(serial, QStringLiteral("20%24_05a01"));
    EXPECT_EQ(serial->text(), QStringLiteral("20240501"));
}

} // namespace
