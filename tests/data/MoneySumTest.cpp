#include "data/MoneySum.h"

#include <gtest/gtest.h>

namespace {

TEST(MoneySum, adds_amounts_exactly_to_the_cent)
{
    const struct
    {
        QStringList amounts;
        const char *sum;
    } cases[] = {
        {{}, "0"},
        {{"0.1", "0.2"}, "0.3"},
        {{"3", "4.05"}, "7.05"},
        {{"12.5", "-2.5"}, "10"},
        {{"-0.01"}, "-0.01"},
        // Single precision lost these cents.
        {{"123456.78"}, "123456.78"},
        {{"99999.99", "0.02"}, "100000.01"},
        {{"1234567.5", "0.01"}, "1234567.51"},
        {{"9999999999.99", "0.01"}, "10000000000"},
        // Each amount counts to the cent, as the window shows it; no number counts 0.
        {{"0.004", "0.005"}, "0.01"},
        {{"abc", "", "2"}, "2"},
        // Beyond what whole cents hold, the amounts are added in double precision.
        {{"1e300", "1"}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amounts.join(QLatin1Char(' ')).toStdString());
        if (c.sum)
            EXPECT_EQ(MoneySumText(c.amounts), QString::fromLatin1(c.sum));
        else
            EXPECT_DOUBLE_EQ(MoneySumText(c.amounts).toDouble(), 1e300);
    }

    // Ten thousand lines of one cent: a double or single sum drifts, whole cents do not.
    EXPECT_EQ(MoneySumText(QStringList(10000, QStringLiteral("0.01"))), QStringLiteral("100"));
    EXPECT_EQ(MoneySumText(QStringList(100000, QStringLiteral("0.1"))), QStringLiteral("10000"));
}

} // namespace
