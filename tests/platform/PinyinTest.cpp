#include "platform/Pinyin.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

TEST(Pinyin, initials_of_goods_names)
{
    const struct
    {
        const char *name;
        const char *initials;
    } cases[] = {
        {"可乐", "KL"},
        {"雪碧", "XB"},
        {"矿泉水", "KQS"},
        {"百事可乐", "BSKL"},
        {"王老吉", "WLJ"},
        {"啤酒", "PJ"},
        {"茶", "C"},
        {"水", "S"},
        // A reading without an initial consonant keeps the character.
        {"奥利奥", "奥L奥"},
        {"红茶 500ml", "HC 500ML"},
        {"Coke", "COKE"},
        {"7up", "7UP"},
        // Not Han: full-width letters and brackets stay as they are.
        {"ＡＢ", "ＡＢ"},
        {"（大）杯", "（D）B"},
        {"咖啡·拿铁", "KF·NT"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PinyinInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;
    }
}

TEST(Pinyin, readings_of_characters_with_several_are_pinned)
{
    // These follow ICU's data; a change after an upgrade shows here first.
    const struct
    {
        char32_t character;
        const char *reading;
    } cases[] = {
        {U'长', "zhang"}, {U'行', "xing"}, {U'地', "de"}, {U'乐', "le"},
        {U'一', "yi"},    {U'五', "wu"},   {U'爱', "ai"}, {U'𠀀', "he"},
        {U'A', ""},       {U'あ', ""},     {U'，', ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PinyinReading(c.character), QString::fromUtf8(c.reading)) << c.reading;
    // y and w count as initials; a, o and e start none.
    EXPECT_EQ(PinyinInitials(QStringLiteral("一五爱欧饿长行地乐")), QStringLiteral("YW爱欧饿ZXDL"));
}
