/*
 * Tests for saving and reading the single settings row in the table 设置. SaveSettingsRow takes a
 * Settings value plus a separate trio of prices. Each test reads the row back two ways: whole
 * through ReadSettings, and column by column with plain SQL. Other tests cover keeping the stored
 * mail password, failure once the row or table is gone, ReadSettingsPrices, and conversion of the
 * table colour between text and number. The last test covers MailSettingsProblem's check of the
 * two mail addresses, which runs only when mail is switched on.
 */
#include "OfficeDatabaseFixture.h"

#include "data/Settings.h"
#include "office/SettingsSave.h"

namespace {

// Fixture on the database test base, whose db, Value, Exec and Count drive the table directly; the
// helpers below read what a save left.
class SettingsSave : public OfficeDatabaseTest
{
protected:
    // Every member a text of its own, so a value stored in the wrong column shows.
    static Settings Distinct()
    {
        Settings s;
        s.shopName = QStringLiteral("小肥羊");
        // A null text, so an empty member must come back empty rather than be replaced by a
        // default.
        s.autoPrintTicket = QString();
        s.timeoutAlarmEnabled = QStringLiteral("是");
        s.tableTextColour = QStringLiteral("255");
        s.diningTimeLimitHours = QStringLiteral("1.5");
        s.ticketTitle = QStringLiteral("标题");
        s.ticketBottomInfo = QStringLiteral("底1");
        s.ticketHotline = QStringLiteral("热线 8888");
        s.ticketOtherInfo = QStringLiteral("其它");
        s.ticketSeparator = QStringLiteral("====");
        s.pointsPerAmount = QStringLiteral("2");
        s.stockAlarmQuantity = QStringLiteral("七");
        s.ticketCopies = QStringLiteral("3");
        s.stockAlarmPromptEnabled = QStringLiteral("假");
        s.mailProviderName = QStringLiteral("qq");
        s.mailServerPort = QStringLiteral("465");
        s.mailAccount = QStringLiteral("boss@example.com");
        // A quote and statement text inside a value must be stored and read back character for
        // character.
        s.mailPassword = QStringLiteral("p'; DROP TABLE 设置;--");
        s.mailSubject = QStringLiteral("今日报表");
        s.ownerMailAddress = QStringLiteral("owner@example.com");
        s.mailSendTime = QStringLiteral("8点");
        s.mailAttachStockAlarm = QStringLiteral("真");
        s.mailAttachBills = QStringLiteral("假");
        s.mailEnabled = QStringLiteral("真");
        return s;
    }

    // Reads the row through ReadSettings, the same path the program uses, so comparing with
    // Distinct shows any member that reached the wrong column.
    Settings Stored()
    {
        Recordset row;
        row.Bind(&db);
        row.Open(QStringLiteral("设置"));
        return ReadSettings(row);
    }

    QString Setting(const QString &column)
    {
        // The column name is pasted into the query, so only the fixed column names used by these
        // tests may go in.
        return Value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 设置"));
    }
};

// Compares the 26 text members the tests set, both prices included. It has no deposit, so 押金 is
// checked by its own column.
bool operator==(const Settings &a, const Settings &b)
{
    return a.shopName == b.shopName && a.adultPrice == b.adultPrice && a.childPrice == b.childPrice
        && a.autoPrintTicket == b.autoPrintTicket && a.tableTextColour == b.tableTextColour
        && a.diningTimeLimitHours == b.diningTimeLimitHours
        && a.timeoutAlarmEnabled == b.timeoutAlarmEnabled && a.ticketTitle == b.ticketTitle
        && a.ticketBottomInfo == b.ticketBottomInfo && a.ticketHotline == b.ticketHotline
        && a.ticketOtherInfo == b.ticketOtherInfo && a.ticketSeparator == b.ticketSeparator
        && a.pointsPerAmount == b.pointsPerAmount && a.stockAlarmQuantity == b.stockAlarmQuantity
        && a.stockAlarmPromptEnabled == b.stockAlarmPromptEnabled
        && a.ticketCopies == b.ticketCopies && a.mailProviderName == b.mailProviderName
        && a.mailServerPort == b.mailServerPort && a.mailAccount == b.mailAccount
        && a.mailPassword == b.mailPassword && a.mailSubject == b.mailSubject
        && a.ownerMailAddress == b.ownerMailAddress && a.mailSendTime == b.mailSendTime
        && a.mailAttachStockAlarm == b.mailAttachStockAlarm
        && a.mailAttachBills == b.mailAttachBills && a.mailEnabled == b.mailEnabled;
}

TEST_F(SettingsSave, stores_all_27_columns_as_given_in_their_own_columns)
{
    const Settings values = Distinct();
    // The trio fills adultPrice, childPrice and 押金, which Distinct leaves unset. "4O" ends in a
    // letter O and "-5" is negative, so prices must be kept as typed, not parsed. Distinct's 24
    // members plus these three make the 27 columns.
    ASSERT_TRUE(
        SaveSettingsRow(db, values, {QStringLiteral("4O"), QString(), QStringLiteral("-5")}));

    Settings expected = values;
    expected.adultPrice = QStringLiteral("4O");
    expected.childPrice = QString();
    EXPECT_TRUE(Stored() == expected);
    EXPECT_EQ(Setting(QStringLiteral("押金")), QStringLiteral("-5"));
    // A save updates the existing row and never adds one.
    EXPECT_EQ(Count(QStringLiteral("设置")), 1);
}

TEST_F(SettingsSave, an_empty_mail_password_keeps_the_stored_one_and_a_typed_one_replaces_it)
{
    Exec(QStringLiteral("UPDATE 设置 SET 服务器密码 = 'old secret'"));
    Settings values = Distinct();
    // An empty password means "keep what is stored", so the earlier 'old secret' must survive this
    // save.
    values.mailPassword.clear();
    ASSERT_TRUE(SaveSettingsRow(db, values, {}));
    EXPECT_EQ(Setting(QStringLiteral("服务器密码")), QStringLiteral("old secret"));

    // A typed password replaces the stored one as it is, its outer blanks kept.
    values.mailPassword = QStringLiteral(" new secret ");
    ASSERT_TRUE(SaveSettingsRow(db, values, {}));
    EXPECT_EQ(Setting(QStringLiteral("服务器密码")), QStringLiteral(" new secret "));
}

TEST_F(SettingsSave, fails_without_the_row_or_the_table)
{
    // With 编号 changed to 2 the save finds no row to update, reports false and leaves the shop name
    // as it was.
    Exec(QStringLiteral("UPDATE 设置 SET 编号 = 2"));
    EXPECT_FALSE(SaveSettingsRow(db, Distinct(), {}));
    EXPECT_NE(Setting(QStringLiteral("店名")), QStringLiteral("小肥羊"));

    // A missing table is a failure too, not an exception.
    Exec(QStringLiteral("DROP TABLE 设置"));
    EXPECT_FALSE(SaveSettingsRow(db, Distinct(), {}));
}

TEST_F(SettingsSave, reads_the_three_prices_of_the_current_row)
{
    // Prices are read as stored texts: empty stays empty, and a non-number like 二十 is returned
    // unchanged.
    Exec(QStringLiteral("UPDATE 设置 SET 成人 = '48', 儿童 = '', 押金 = '二十'"));
    const SettingsPrices prices = ReadSettingsPrices(db);
    EXPECT_EQ(prices.adultPrice, QStringLiteral("48"));
    EXPECT_EQ(prices.childPrice, QString());
    EXPECT_EQ(prices.depositPerDiner, QStringLiteral("二十"));

    // With no row, and then with no table, every price reads as an empty text.
    Exec(QStringLiteral("DELETE FROM 设置"));
    EXPECT_EQ(ReadSettingsPrices(db).adultPrice, QString());
    Exec(QStringLiteral("DROP TABLE 设置"));
    EXPECT_EQ(ReadSettingsPrices(db).depositPerDiner, QString());
}

// The colour column is read as a number and written back as its decimal text.
TEST(SettingsColour, the_stored_text_converts_to_a_truncated_colour_number)
{
    const struct
    {
        const char *text;
        quint32 number;
        const char *stored;
    } cases[] = {
        {"255", 0xFF, "255"},
        {"16711680", 0xFF0000, "16711680"},
        {"65280.9", 0xFF00, "65280"},
        {"abc", 0, "0"},
        {"", 0, "0"},
        {"-1", 0xFFFFFF, "16777215"},
        {"2147483653", 5, "5"}, // a flag byte above the colour is dropped
    };
    // Traced through the table: "65280.9" truncates to 65280. "-1" is 0xFFFFFFFF, cut to its low
    // 24 bits, giving 16777215. "2147483653" is 0x80000005, which likewise keeps 5. Text that is
    // no number, or empty, gives 0, stored as "0".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const quint32 number = ColourNumberFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(ColourNumberToText(number), QString::fromUtf8(c.stored));
    }
}

} // namespace

namespace {

TEST(MailSettings, the_account_and_the_owner_must_be_mail_addresses_when_mail_is_on)
{
    // Each message holds a CR LF between its two lines and must match exactly.
    const QString accountProblem = QStringLiteral(
        "服务器帐号不是邮箱地址，设置没有保存。\r\n请填写完整的邮箱地址，例如 name@qq.com");
    const QString ownerProblem = QStringLiteral(
        "老板邮箱号不是邮箱地址，设置没有保存。\r\n请填写完整的邮箱地址，例如 name@qq.com");
    // The account rows show the refused shapes: no dot after @, outer or inner blanks, a doubled @
    // or dot, an empty local part, a label starting with a hyphen, a dot before @, non-ASCII
    // letters and angle brackets. A plus sign and a subdomain pass.
    const struct
    {
        const char *enabled;
        const char *account;
        const char *owner;
        QString problem;
    } cases[] = {
        {"真", "boss@qq.com", "o.wang+shop@mail.example.cn", {}},
        {"真", "boss", "o@x.cn", accountProblem},
        {"真", "", "o@x.cn", accountProblem},
        {"真", "boss@qq", "o@x.cn", accountProblem},
        {"真", "boss@qq.com ", "o@x.cn", accountProblem},
        {"真", "bo ss@qq.com", "o@x.cn", accountProblem},
        {"真", "boss@@qq.com", "o@x.cn", accountProblem},
        {"真", "@qq.com", "o@x.cn", accountProblem},
        {"真", "boss@qq..com", "o@x.cn", accountProblem},
        {"真", "boss@-qq.com", "o@x.cn", accountProblem},
        {"真", "boss.@qq.com", "o@x.cn", accountProblem},
        {"真", "老板@qq.com", "o@x.cn", accountProblem},
        {"真", "<boss@qq.com>", "o@x.cn", accountProblem},
        {"真", "boss@qq.com", "owner", ownerProblem},
        {"真", "boss@qq.com", "o@x.cn\r\nBcc: a@b.cn", ownerProblem},
        // Both wrong: the account is named first.
        {"真", "boss", "owner", accountProblem},
        // Mail off (or anything but 真): stored as typed.
        {"假", "boss", "owner", {}},
        {"", "", "", {}},
    };
    // Each case starts from a default Settings, so only the three members set here can raise a
    // problem.
    for (const auto &c : cases) {
        Settings values;
        values.mailEnabled = QString::fromUtf8(c.enabled);
        values.mailAccount = QString::fromUtf8(c.account);
        values.ownerMailAddress = QString::fromUtf8(c.owner);
        EXPECT_EQ(MailSettingsProblem(values), c.problem) << c.account << " " << c.owner;
    }
}

} // namespace
