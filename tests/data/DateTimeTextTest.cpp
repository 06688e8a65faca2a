/*
 * Checks the two text forms of a moment: the display form with year, month, day, hour, minute and
 * second markers and zero-padded two-digit fields, and the stored form "yyyy-MM-dd HH:mm:ss" that
 * sorts as text. Each writer gives empty text for an invalid input. Each reader returns an empty
 * optional unless the whole text is a real calendar moment in its own form, and the round-trip
 * tests hold each writer and its reader to the same layout.
 */
#include "data/DateTimeText.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Builds a local QDateTime from six fields so each expected value reads like the text it is
// compared with.
QDateTime Moment(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

TEST(DateTimeText, writes_every_field_with_two_digits_and_the_date_part_alone)
{
    // Hour 9 and minute 7 become "09时07分", so the padding covers the time fields as well as month
    // and day.
    EXPECT_EQ(DateTimeText(Moment(2024, 3, 5, 9, 7, 0)),
              QStringLiteral("2024年03月05日09时07分00秒"));
    EXPECT_EQ(DateTimeText(Moment(1999, 12, 31, 23, 59, 59)),
              QStringLiteral("1999年12月31日23时59分59秒"));
    EXPECT_EQ(DateText(QDate(2024, 3, 5)), QStringLiteral("2024年03月05日"));
}

TEST(DateTimeText, invalid_moment_gives_empty_text)
{
    EXPECT_EQ(DateTimeText(QDateTime()), QString());
    EXPECT_EQ(DateText(QDate()), QString());
    EXPECT_EQ(StoredDateTime(QDateTime()), QString());
}

TEST(DateTimeText, reads_back_what_it_writes)
{
    const QDateTime moment = Moment(2024, 3, 5, 9, 7, 0);
    // Writing and then reading must give back an equal QDateTime, seconds included.
    const auto read = ReadDateTimeText(DateTimeText(moment));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, moment);
}

TEST(DateTimeText, reads_one_digit_fields)
{
    // The reader accepts one-digit fields even though the writer always pads them.
    const auto read = ReadDateTimeText(QStringLiteral("2024年3月5日9时7分0秒"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, Moment(2024, 3, 5, 9, 7, 0));
}

TEST(DateTimeText, leap_day_is_a_date)
{
    const auto read = ReadDateTimeText(QStringLiteral("2024年02月29日00时00分00秒"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, Moment(2024, 2, 29, 0, 0, 0));
}

// Each parameter is a UTF-16 literal that ReadDateTimeText must reject.
class NoDateTimeText : public ::testing::TestWithParam<const char16_t *>
{
};

TEST_P(NoDateTimeText, is_no_date_time)
{
    const QString text = QString::fromUtf16(GetParam());
    // Streaming the text names the input that was wrongly accepted when a case fails.
    EXPECT_FALSE(ReadDateTimeText(text).has_value()) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    DateTimeText, NoDateTimeText,
    ::testing::Values(u"", u"   ", u"abc", u"2024年03月05日",
                      u"2024年02月30日09时07分00秒", // no 30 February
                      u"2023年02月29日09时07分00秒", // no leap year
                      u"2024年13月05日09时07分00秒", u"2024年00月05日09时07分00秒",
                      u"2024年03月00日09时07分00秒", u"2024年03月05日24时07分00秒",
                      u"2024年03月05日09时60分00秒", u"2024年03月05日09时07分60秒",
                      u"24年03月05日09时07分00秒", u"2024年003月05日09时07分00秒",
                      u" 2024年03月05日09时07分00秒", u"2024年03月05日09时07分00秒x",
                      u"2024-03-05 09:07:00", u"２０２４年03月05日09时07分00秒"));

TEST(StoredDateTime, writes_sortable_text)
{
    // Padded fields keep text order equal to time order: "2024-03-05" sorts before "2024-11-01",
    // which unpadded months 3 and 11 would not.
    EXPECT_EQ(StoredDateTime(Moment(2024, 3, 5, 9, 7, 0)), QStringLiteral("2024-03-05 09:07:00"));
    EXPECT_LT(StoredDateTime(Moment(2024, 3, 5, 9, 7, 0)),
              StoredDateTime(Moment(2024, 11, 1, 0, 0, 0)));
}

TEST(StoredDateTime, reads_back_what_it_writes)
{
    const QDateTime moment = Moment(2024, 12, 31, 23, 59, 59);
    const auto read = ReadStoredDateTime(StoredDateTime(moment));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, moment);
}

TEST(StoredDateTime, date_alone_reads_as_midnight)
{
    // A stored text holding only a date is accepted and reads as the start of that day.
    const auto read = ReadStoredDateTime(QStringLiteral("1990-06-15"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, Moment(1990, 6, 15, 0, 0, 0));
}

TEST(StoredDateTime, other_texts_are_no_date_time)
{
    // Unpadded fields, hour 24, the "T" separator and the display form are all rejected, so
    // neither reader accepts the other's form.
    for (const QString &text :
         {QString(), QStringLiteral("abc"), QStringLiteral("2024-02-30 00:00:00"),
          QStringLiteral("2024-3-5 09:07:00"), QStringLiteral("2024-03-05 24:00:00"),
          QStringLiteral("2024-03-05T09:07:00"), QStringLiteral("2024年03月05日09时07分00秒")}) {
        EXPECT_FALSE(ReadStoredDateTime(text).has_value()) << text.toStdString();
    }
}

} // namespace
