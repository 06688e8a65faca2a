/*
 * Tests for EncipherText and DecipherText: the round trip, a random element in each cipher text,
 * and rejection of a wrong key or of text that is no cipher text. They also check that RandomText
 * yields letters and digits.
 */
#include "platform/Cipher.h"
#include "support/QtPrinting.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Cipher, enciphered_text_reads_back_only_with_its_key)
{
    const QString key = QStringLiteral("abcdefghij");
    for (const QString &plain :
         {QStringLiteral("admin123"), QStringLiteral("口令 with ' \" %"), QString()}) {
        const QString sealed = EncipherText(plain, key);
        EXPECT_FALSE(sealed.isEmpty());
        // The plain text, when there is one, must not appear inside the cipher text.
        if (!plain.isEmpty()) {
            EXPECT_FALSE(sealed.contains(plain));
        }
        EXPECT_EQ(DecipherText(sealed, key), std::optional<QString>(plain));
        // A key differing only in the case of its last letter must give nothing, not wrong text.
        EXPECT_EQ(DecipherText(sealed, QStringLiteral("abcdefghiJ")), std::nullopt);
    }
}

TEST(Cipher, the_same_text_enciphers_differently_each_time)
{
    EXPECT_NE(EncipherText(QStringLiteral("x"), QStringLiteral("k")),
              EncipherText(QStringLiteral("x"), QStringLiteral("k")));
}

TEST(Cipher, texts_that_are_no_cipher_text_give_nothing)
{
    const QString sealed = EncipherText(QStringLiteral("admin123"), QStringLiteral("k"));
    // Cut-off cipher texts, plain words, non-ASCII text and the empty text are each refused.
    for (const QString &garbage :
         {QString(), QStringLiteral("admin123"), QStringLiteral("!!!!"), QStringLiteral("AAAA"),
          sealed.left(sealed.size() - 4), sealed.left(20), QStringLiteral("中文")}) {
        EXPECT_EQ(DecipherText(garbage, QStringLiteral("k")), std::nullopt)
            << garbage.toStdString();
    }
}

TEST(Cipher, random_texts_are_letters_and_digits_of_the_length_asked)
{
    const QString first = RandomText(10);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{10}$")).match(first).hasMatch());
    EXPECT_NE(first, RandomText(10));
    EXPECT_EQ(RandomText(32).size(), 32);
    // Length zero gives an empty text.
    EXPECT_TRUE(RandomText(0).isEmpty());
}
