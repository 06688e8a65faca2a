/*
 * Checks the conversions between text and numbers with table-driven gtest suites. Each table row
 * reaches one TEST_P through GetParam, and INSTANTIATE_TEST_SUITE_P runs that test once per row.
 * Reading requires the whole trimmed text to be a plain decimal number, or every result is zero.
 * Writing uses fifteen significant digits for double and seven for float, never an exponent, and
 * prints NaN and infinity as 0. Money text rounds to the cent half away from zero, and round
 * trips, float sums and saturation of the whole conversion have their own tests.
 */
#include "data/NumberText.h"

#include "support/QtPrinting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One row of the reading table; text is UTF-16 and becomes a QString through fromUtf16 in the
// test.
struct TextCase
{
    const char16_t *text;
    double number;
    // Expected TextToWhole result: the number truncated toward zero, so -2.9 gives -2 and -.25
    // gives 0, held inside the qint64 range.
    qint64 whole;
    // True only for an optional sign and digits, with whitespace around them; "5." and "1e3" are
    // false although their values are whole.
    bool isWhole;
};

// One table for reading: the number, its truncation and whether the text is a whole number.
const TextCase textCases[] = {
    {u"", 0, 0, false},
    {u"   ", 0, 0, false},
    {u"abc", 0, 0, false},
    {u"01A3", 0, 0, false},
    {u"12abc", 0, 0, false},
    {u"0", 0, 0, true},
    {u"-0", 0, 0, true},
    {u"42", 42, 42, true},
    {u"010", 10, 10, true},
    {u"-3", -3, -3, true},
    {u"+5", 5, 5, true},
    {u" 7 ", 7, 7, true},
    {u"\t8\n", 8, 8, true},
    {u"1.5", 1.5, 1, false},
    {u"-1.5", -1.5, -1, false},
    {u"-2.9", -2.9, -2, false},
    {u"2.9", 2.9, 2, false},
    {u".5", 0.5, 0, false},
    {u"5.", 5, 5, false},
    {u"-.25", -0.25, 0, false},
    {u"1e3", 1000, 1000, false},
    {u"2.5E-1", 0.25, 0, false},
    {u"123456789012", 123456789012.0, 123456789012, true},
    {u"1,000", 0, 0, false},
    {u"1 000", 0, 0, false},
    {u"--5", 0, 0, false},
    {u"+-5", 0, 0, false},
    {u"+", 0, 0, false},
    {u"-", 0, 0, false},
    {u".", 0, 0, false},
    {u"e5", 0, 0, false},
    {u"0x1A", 0, 0, false},
    {u"nan", 0, 0, false},
    {u"NaN", 0, 0, false},
    {u"inf", 0, 0, false},
    {u"-infinity", 0, 0, false},
    {u"1e999", 0, 0, false},
    {u"１２", 0, 0, false}, // full-width digits are no number
    {u"十二", 0, 0, false},
    {u"9223372036854775807", 9223372036854775807.0, std::numeric_limits<qint64>::max(), true},
    {u"99999999999999999999", 1e20, std::numeric_limits<qint64>::max(), false},
    {u"-99999999999999999999", -1e20, std::numeric_limits<qint64>::min(), false},
};

class TextToNumberCases : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TextToNumberCases, reads_the_whole_text_as_a_number_or_zero)
{
    const TextCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 2.9 read from text need not be
    // bit-equal to the literal; the streamed text names the failing row.
    EXPECT_DOUBLE_EQ(TextToNumber(text), c.number) << text.toStdString();
    // For 99999999999999999999 the row expects qint64 max, so the value is clamped, not cast,
    // since a cast past 2^63 would be undefined.
    EXPECT_EQ(TextToWhole(text), c.whole) << text.toStdString();
    EXPECT_EQ(IsWholeNumberText(text), c.isWhole) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(NumberText, TextToNumberCases, ::testing::ValuesIn(textCases));

struct NumberCase
{
    double number;
    const char *text;
};

// Expected texts follow rounding to fifteen significant digits: 1234567890123456 keeps
// 123456789012345, the sixteenth digit 6 rounds that up to 123456789012346, written as
// 1234567890123460; 0.1 + 0.2, stored as 0.30000000000000004, becomes 0.3; 0.9999999999999999
// rounds to 1; -0.0 prints without a sign.
const NumberCase numberCases[] = {
    {0, "0"},
    {-0.0, "0"},
    {1, "1"},
    {-1, "-1"},
    {10, "10"},
    {100, "100"},
    {1.5, "1.5"},
    {-1.25, "-1.25"},
    {0.1, "0.1"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1234567890123460"},
    {12.34, "12.34"},
    {1e20, "100000000000000000000"},
    {-1e20, "-100000000000000000000"},
    {1e-9, "0.000000001"},
    {1.5e-7, "0.00000015"},
    {0.9999999999999999, "1"},
    {99.99, "99.99"},
    {1e15, "1000000000000000"},
    {std::numeric_limits<double>::quiet_NaN(), "0"},
    {std::numeric_limits<double>::infinity(), "0"},
};

class NumberToTextCases : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberToTextCases, writes_fifteen_significant_digits_without_exponent)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(NumberToText(c.number), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(NumberText, NumberToTextCases, ::testing::ValuesIn(numberCases));

struct SingleCase
{
    float number;
    const char *text;
};

// Float texts round to seven significant digits: 123456789.0f is stored as 123456792, whose digits
// 1234567 round up on the eighth to 1234568, written as 123456800; 1.0f / 3 gives 0.3333333.
const SingleCase singleCases[] = {
    {0.0f, "0"},
    {-0.0f, "0"},
    {3.0f, "3"},
    {0.1f, "0.1"},
    {0.1f + 0.2f, "0.3"},
    {12.5f, "12.5"},
    {1.0f / 3, "0.3333333"},
    {123456789.0f, "123456800"},
    {1e20f, "100000000000000000000"},
    {1e-9f, "0.000000001"},
    {-45.6f, "-45.6"},
};

class SingleToTextCases : public ::testing::TestWithParam<SingleCase>
{
};

TEST_P(SingleToTextCases, writes_seven_significant_digits_without_exponent)
{
    const SingleCase &c = GetParam();
    EXPECT_EQ(SingleToText(c.number), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(NumberText, SingleToTextCases, ::testing::ValuesIn(singleCases));

TEST(NumberText, text_of_a_number_reads_back_as_the_same_number)
{
    for (const double value : {0.0, 1.0, -7.0, 12.34, 0.001, 99999.5, 1e-9, 1e20, 123456.789}) {
        // Each value has at most fifteen significant digits, so printing at fifteen loses nothing
        // and the text must read back within EXPECT_DOUBLE_EQ tolerance.
        EXPECT_DOUBLE_EQ(TextToNumber(NumberToText(value)), value) << value;
    }
}

TEST(NumberText, sums_of_single_precision_amounts_print_cleanly)
{
    // Ten float additions of 0.1f can differ from 1 in the last bits; seven-digit output must
    // still print 1.
    float total = 0;
    for (int i = 0; i < 10; ++i)
        total += 0.1f;
    EXPECT_EQ(SingleToText(total), QStringLiteral("1"));
}

} // namespace

namespace {

struct MoneyCase
{
    // Amount as computed; 1.005 and 2.675 are stored just below the halfway point in binary yet
    // must round up, so the rounding cannot work on the raw double alone.
    double value;
    const char *text;
};

// Computed amounts: binary noise gone, halves away from zero, as the number rule writes them.
const MoneyCase moneyCases[] = {
    {100.2 - 100.1, "0.1"},
    {100.1 - 100.2, "-0.1"},
    {0.1 + 0.2, "0.3"},
    {1.005, "1.01"},
    {-1.005, "-1.01"},
    {2.675, "2.68"},
    {0.004999, "0"},
    {-0.004, "0"},
    {99.995, "100"},
    {9.999, "10"},
    {1526.5, "1526.5"},
    {-1373.5, "-1373.5"},
    {9999999.99, "9999999.99"},
    {9999999.995, "10000000"},
    {96, "96"},
    {0, "0"},
    {std::numeric_limits<double>::infinity(), "0"},
    {std::nan(""), "0"},
    {4.8e21, "4800000000000000000000"},
};

class MoneyToTextCases : public ::testing::TestWithParam<MoneyCase>
{
};

TEST_P(MoneyToTextCases, rounds_to_the_cent_half_away_from_zero)
{
    EXPECT_EQ(MoneyToText(GetParam().value), QString::fromLatin1(GetParam().text))
        << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(NumberText, MoneyToTextCases, ::testing::ValuesIn(moneyCases));

TEST(NumberText, whole_conversion_saturates_instead_of_overflowing)
{
    // -1e19 lies below qint64 min, about -9.22e18, so the result sits at min; the 23-digit text
    // likewise sits at max.
    EXPECT_EQ(TextToWhole(QStringLiteral("-1e19")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(TextToWhole(QStringLiteral("12345678901234567890123")),
              std::numeric_limits<qint64>::max());
}

} // namespace
