/*
 * Checks which serial NextFreeBillSerial proposes for a given day against different sets of stored
 * bills. A serial is the month's six-digit prefix followed by a counter of four or more digits.
 * Each parameterised case can first hold counters 0001 to N of the month, then stores its bills in
 * the listed order, so the last bill listed is the newest row. The last test closes the connection
 * to check what is proposed when the bills cannot be read.
 */
#include "sales/BillSerialNumber.h"

#include "FloorDatabase.h"

#include <vector>

namespace {

const QDate may(2024, 5, 6);

// One case: a name to print, the day asked about, how many counters are held first, and the bills
// stored after them.
struct FreeSerialCase
{
    const char *what;
    QDate today;
    int roundHeldUpTo; // 0001 to this counter of May 2024 are held before the bills below
    std::vector<const char *> bills; // in the order stored: the last is the newest
    const char *expected;
};

// Lets gtest name a failing parameter by its what text instead of dumping its bytes.
void PrintTo(const FreeSerialCase &c, std::ostream *out)
{
    *out << c.what;
}

class NextFreeBillSerialCases : public FloorDatabaseTest,
                                public ::testing::WithParamInterface<FreeSerialCase>
{
};

// The held counters go in before the listed bills, so the bills stay the newest rows.
TEST_P(NextFreeBillSerialCases, proposes_a_serial_no_bill_holds)
{
    const FreeSerialCase &c = GetParam();
    // The recursive CTE counts from 1 to roundHeldUpTo, and printf('%04d') pads each number. With
    // 9999, every counter from 0001 to 9999 is held.
    if (c.roundHeldUpTo > 0)
        Exec(QStringLiteral("WITH RECURSIVE counter(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
                            "counter WHERE n < ?) INSERT INTO 账单 (流水编号) "
                            "SELECT '202405' || printf('%04d', n) FROM counter"),
             {c.roundHeldUpTo});
    for (const char *serial : c.bills)
        Exec(QStringLiteral("INSERT INTO 账单 (流水编号) VALUES (?)"), {QString::fromUtf8(serial)});
    EXPECT_EQ(NextFreeBillSerial(db, c.today), QString::fromUtf8(c.expected));
}

// The cases show the search starting after the newest bill's counter and passing counters that are
// already held. With 0007 and then 0005 stored, the newest is 0005, so 0006 is proposed. With 0002
// stored last, 0003 and 0004 are passed and 0005 is proposed. After 9999 the counter grows to five
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextFreeBillSerialCases,
    ::testing::Values(
        FreeSerialCase{"no bills", may, 0, {}, "2024050001"},
        FreeSerialCase{
            "an unused proposal stays", may, 0, {"2024050007", "2024050005"}, "2024050006"},
        FreeSerialCase{"9999 is followed by a free 10000",
                       may,
                       0,
                       {"2024050001", "2024059999"},
                       "20240510000"},
        FreeSerialCase{"after 10000 the held 0001 to 0003 are passed",
                       may,
                       0,
                       {"2024050001", "2024050002", "2024050003", "20240510000"},
                       "2024050004"},
        FreeSerialCase{"the first gap of the month is taken",
                       may,
                       0,
                       {"2024050003", "2024050004", "2024050006", "2024050002"},
                       "2024050005"},
        FreeSerialCase{
            "from 10000 the search goes round to 0001", may, 9998, {"20240510000"}, "2024059999"},
        FreeSerialCase{"a month with every counter held goes on from 10001",
                       may,
                       9999,
                       {"20240510001", "20240510000"},
                       "20240510002"},
        FreeSerialCase{"another month's serials do not count",
                       may,
                       0,
                       {"2024040124", "2024040123"},
                       "2024050124"},
        FreeSerialCase{"a new month keeps the counter and passes this month's held ones",
                       may,
                       0,
                       {"2024050124", "2024050125", "2024040123"},
                       "2024050126"},
        FreeSerialCase{"a new year keeps the counter and passes the held ones",
                       QDate(2025, 1, 2),
                       0,
                       {"2025010001", "20241210000"},
                       "2025010002"}));

using NextFreeBillSerialTest = FloorDatabaseTest;

// Once the connection is closed nothing can be read, and the proposal falls back to counter 0001
// of the given day's month.
TEST_F(NextFreeBillSerialTest, unreadable_bills_give_the_first_serial_of_the_month)
{
    db.Close();
    EXPECT_EQ(NextFreeBillSerial(db, may), QStringLiteral("2024050001"));
}

} // namespace
