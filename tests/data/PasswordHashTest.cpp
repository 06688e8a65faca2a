/*
 * Tests password storage: MakePasswordHash yields argon2id text with a fresh salt, IsPasswordHash
 * tells argon2 texts apart from plain stored passwords, and PasswordMatches verifies against
 * either form. Plain stored text is compared exactly, while text that looks like a hash but cannot
 * be parsed matches nothing. An empty typed password is rejected in every case, and
 * IsEmptyPassword recognises both an empty plain value and the hash of empty text.
 */
#include "data/PasswordHash.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, is_argon2id_text)
{
    const QString hash = MakePasswordHash(QStringLiteral("admin123"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_TRUE(IsPasswordHash(hash));
    // The stored text must not carry the password itself.
    EXPECT_FALSE(hash.contains(QStringLiteral("admin123")));
}

TEST(PasswordHash, salt_differs_for_each_hash)
{
    // Two hashes of one password differ, so equal stored texts say nothing about equal passwords
    // and checks must go through PasswordMatches.
    EXPECT_NE(MakePasswordHash(QStringLiteral("same")), MakePasswordHash(QStringLiteral("same")));
}

TEST(PasswordHash, right_password_matches_and_wrong_one_does_not)
{
    const QString hash = MakePasswordHash(QStringLiteral("密码Ab1"));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("密码Ab1"), hash));
    // Case and a trailing space both count; the typed text is neither trimmed nor case-folded.
    EXPECT_FALSE(PasswordMatches(QStringLiteral("密码ab1"), hash));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("密码Ab1 "), hash));
    EXPECT_FALSE(PasswordMatches(QString(), hash));
}

TEST(PasswordHash, plain_stored_password_compares_byte_for_byte)
{
    // Text without an argon2 prefix is taken as a plain stored password.
    EXPECT_FALSE(IsPasswordHash(QStringLiteral("admin")));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("Admin"), QStringLiteral("admin")));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("admin "), QStringLiteral("admin")));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("口令"), QStringLiteral("口令")));
}

TEST(PasswordHash, empty_password_never_matches)
{
    // Even an empty stored value does not accept an empty typed password.
    EXPECT_FALSE(PasswordMatches(QString(), QString()));
    EXPECT_FALSE(PasswordMatches(QString(), QStringLiteral("admin")));
}

TEST(PasswordHash, recognises_argon2_forms_only)
{
    EXPECT_TRUE(IsPasswordHash(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA")));
    EXPECT_TRUE(IsPasswordHash(QStringLiteral("$argon2i$v=19$m=32768,t=4,p=1$c2FsdA$aGFzaA")));
    // Only the $argon2id$ and $argon2i$ prefixes count; a dollar-prefixed text of another scheme
    // does not.
    EXPECT_FALSE(IsPasswordHash(QStringLiteral("$2y$10$abcdefghijklmnopqrstuv")));
    EXPECT_FALSE(IsPasswordHash(QStringLiteral("argon2id")));
    EXPECT_FALSE(IsPasswordHash(QString()));
}

TEST(PasswordHash, damaged_hash_matches_nothing)
{
    const QString damaged = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken");
    EXPECT_FALSE(PasswordMatches(QStringLiteral("broken"), damaged));
    // The damaged text does not match even itself, so text with an argon2 prefix is never compared
    // as plain text.
    EXPECT_FALSE(PasswordMatches(damaged, damaged));
}

TEST(PasswordHash, argon2i_hash_of_libsodium_still_verifies)
{
    // An "$argon2i$" text made by libsodium's crypto_pwhash_argon2i_str for "secret".
    const QString hash = QStringLiteral("$argon2i$v=19$m=32768,t=4,p=1$BGLAnrHT/+R4aI34OagA2g$"
                                        "Aca4GbcRI55twX9uLk3n/RCcC2NjZwUNgdCN6MIRWjI");
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("secret"), hash));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("wrong"), hash));
}

TEST(PasswordHash, an_empty_password_is_known_plain_or_hashed)
{
    EXPECT_TRUE(IsEmptyPassword(QString()));
    // The hash of empty text counts as empty although its salt varies, so the check cannot be a
    // comparison with one fixed text.
    EXPECT_TRUE(IsEmptyPassword(MakePasswordHash(QString())));
    EXPECT_FALSE(IsEmptyPassword(QStringLiteral("p1")));
    // A single space is not empty, and neither is a damaged hash.
    EXPECT_FALSE(IsEmptyPassword(MakePasswordHash(QStringLiteral(" "))));
    EXPECT_FALSE(IsEmptyPassword(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken")));
}

} // namespace
