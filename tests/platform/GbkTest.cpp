/*
 * Tests the GBK helpers: encoding to code page bytes, decoding back, the byte length of a text,
 * and what happens to characters or bytes outside GBK.
 */
#include "platform/Gbk.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

TEST(Gbk, chinese_and_ascii_round_trip_with_the_code_page_bytes)
{
    const QString text = QStringLiteral("中文 abc 123");
    const QByteArray bytes = ToGbk(text);
    EXPECT_EQ(bytes, QByteArray("\xD6\xD0\xCE\xC4 abc 123"));
    EXPECT_EQ(FromGbk(bytes), text);
    // GbkLength counts bytes: two Chinese characters at two bytes each plus eight ASCII characters
    // give 12.
    EXPECT_EQ(GbkLength(text), 12);
    EXPECT_EQ(GbkLength(QString()), 0);
}

TEST(Gbk, characters_outside_gbk_encode_as_question_marks)
{
    // A character beyond the basic plane becomes a single question mark, not one per half.
    EXPECT_EQ(ToGbk(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(ToGbk(QStringLiteral("한")), QByteArray("?"));
}

// Each bad sequence becomes U+FFFD while the bytes after it still decode, so a following ASCII
// byte is kept as itself.
TEST(Gbk, bytes_that_are_no_gbk_decode_to_replacement_characters)
{
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("A\xD6"), QStringLiteral("A\uFFFD")}, // a lead byte at the end
        {QByteArray("\x81\x7F"
                    "Z"),
         QStringLiteral("\uFFFD\x7FZ")}, // an impossible trail byte
        {QByteArray("\xD6\xD0\x81\x30\xCE\xC4"), QStringLiteral("中\uFFFD0文")},
        {QByteArray("\x80"), QStringLiteral("€")}, // code page 936 has the euro sign
    };
    for (const auto &c : cases)
        EXPECT_EQ(FromGbk(c.bytes), c.text) << c.bytes.toHex().toStdString();
}
