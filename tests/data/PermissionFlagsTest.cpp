/*
 * Tests the reading of a stored permission string. SplitPermissionFlags cuts text at each bar and
 * keeps only the pieces that a bar closes, and IsPermitted reads the piece at an item's position
 * as a number. Items beyond the last piece, or any item of an empty list, are denied.
 */
#include "data/SignedInUser.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected piece list from Latin-1 literals for comparison with the split result.
QVector<QString> Flags(std::initializer_list<const char *> pieces)
{
    QVector<QString> flags;
    for (const char *piece : pieces)
        flags.push_back(QString::fromLatin1(piece));
    return flags;
}

TEST(PermissionFlags, splits_into_the_pieces_before_the_final_bar)
{
    EXPECT_EQ(SplitPermissionFlags(QStringLiteral("1|0|1|")), Flags({"1", "0", "1"}));
    EXPECT_EQ(SplitPermissionFlags(QStringLiteral("1|1|1|1|1|1|1|1|1|1|1|1|1|1|")).size(), 14);
    // A leading bar gives an empty first piece, which is kept.
    EXPECT_EQ(SplitPermissionFlags(QStringLiteral("|1|")), Flags({"", "1"}));
}

TEST(PermissionFlags, piece_after_the_final_bar_is_no_flag)
{
    // Text after the last bar is dropped, so "1" alone, with no bar, yields no pieces.
    EXPECT_EQ(SplitPermissionFlags(QStringLiteral("1|0|1")), Flags({"1", "0"}));
    EXPECT_TRUE(SplitPermissionFlags(QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(SplitPermissionFlags(QString()).isEmpty());
}

struct FlagCase
{
    const char *flag;
    bool permitted;
};

class FlagCases : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(FlagCases, a_flag_is_read_as_a_number)
{
    const FlagCase &c = GetParam();
    // Appending one bar makes the flag text the only piece, at the position PermTableNumberMenu
    // reads.
    const QVector<QString> permissions
        = SplitPermissionFlags(QString::fromLatin1(c.flag) + QStringLiteral("|"));
    EXPECT_EQ(IsPermitted(permissions, PermissionItem::PermTableNumberMenu), c.permitted) << c.flag;
}

// Nonzero numbers such as 2, -1 and 0.5 permit; empty, non-numeric and trailing-letter text deny;
// 0.00000001 counts as zero and denies while 0.000001 permits; spaces around the number are
// ignored.
INSTANTIATE_TEST_SUITE_P(PermissionFlags, FlagCases,
                         ::testing::Values(FlagCase{"1", true}, FlagCase{"0", false},
                                           FlagCase{"2", true}, FlagCase{"-1", true},
                                           FlagCase{"0.5", true}, FlagCase{"0.00000001", false},
                                           FlagCase{"-0.00000001", false},
                                           FlagCase{"0.000001", true}, FlagCase{"", false},
                                           FlagCase{"abc", false}, FlagCase{"1a", false},
                                           FlagCase{" 1 ", true}, FlagCase{"00", false}));

TEST(PermissionFlags, each_item_reads_its_own_piece)
{
    // Position 0 is read by PermTableNumberMenu, position 1 by PermSettings and position 13, the
    // last of fourteen, by PermTableNumberTool.
    const QVector<QString> permissions
        = SplitPermissionFlags(QStringLiteral("0|1|0|0|0|0|0|0|0|0|0|0|0|1|"));
    EXPECT_FALSE(IsPermitted(permissions, PermissionItem::PermTableNumberMenu));
    EXPECT_TRUE(IsPermitted(permissions, PermissionItem::PermSettings));
    EXPECT_FALSE(IsPermitted(permissions, PermissionItem::PermAccounts));
    EXPECT_TRUE(IsPermitted(permissions, PermissionItem::PermTableNumberTool));
}

TEST(PermissionFlags, missing_items_are_denied)
{
    // With three pieces PermBackup falls within them and PermRestore beyond.
    const QVector<QString> permissions = SplitPermissionFlags(QStringLiteral("1|1|1|"));
    EXPECT_TRUE(IsPermitted(permissions, PermissionItem::PermBackup));
    EXPECT_FALSE(IsPermitted(permissions, PermissionItem::PermRestore));
    EXPECT_FALSE(IsPermitted(permissions, PermissionItem::PermTableNumberTool));
    EXPECT_FALSE(IsPermitted({}, PermissionItem::PermTableNumberMenu));
}

} // namespace
