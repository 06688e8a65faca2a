/*
 * Tests the settings window's initialise button, which empties the business tables after a
 * confirmation. SetUp stores one member, one goods row and one bill and opens the window. Counts()
 * packs the row counts into one string, and Backups() lists the files in the backup directory.
 * Together these let each test tell whether anything was emptied or copied.
 */
#include "SettingsWindowFixture.h"

#include "platform/MessageBox.h"

#include <QDir>

namespace {

// A member, a goods row and a bill; the settings window open.
class SettingsInitialisation : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        Exec(QStringLiteral("INSERT INTO 会员 (卡号, 姓名) VALUES ('1', '李四')"));
        Exec(QStringLiteral("INSERT INTO 商品 (商品名称) VALUES ('可乐')"));
        Exec(QStringLiteral("INSERT INTO 账单 (桌号, 流水编号) VALUES ('1', '2024030001')"));
        ASSERT_NE(OpenFromMenu(), nullptr);
    }

    QString Counts()
    {
        // Counts are joined per group: 1 member, 1 goods row and 1 bill, then 1 login row and 1
        // settings row, then 12 tables, giving 111/11/12.
        return Value(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM 会员) || (SELECT COUNT(*) FROM 商品) || "
                           "(SELECT COUNT(*) FROM 账单) || '/' || (SELECT COUNT(*) FROM 登陆表) || "
                           "(SELECT COUNT(*) FROM 设置) || '/' || (SELECT COUNT(*) FROM 桌台)"));
    }

    QStringList Backups() const
    {
        return QDir(run.File(QStringLiteral("Table"))).entryList(QDir::Files);
    }

    void Initialise(int answer)
    {
        // Queued before the click, because the confirmation is asked during it.
        dialogs.QueueAnswer(answer);
        Button("初始化按钮")->click();
    }
};

TEST_F(SettingsInitialisation, asks_first_and_no_changes_nothing)
{
    Initialise(MessageAnswer::No);
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(
        dialogs.Messages()[0].text,
        QStringLiteral("注意：\r\n\r\n您确实要清空数据库吗？清空后所有数据将无法恢复，请慎重使用些"
                       "操作，最好备份一下数据库！您备份数据库吗？确实要清空吗？"));
    EXPECT_EQ(dialogs.Messages()[0].style, 52);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("警告："));
    EXPECT_EQ(Counts(), QStringLiteral("111/11/12"));
    EXPECT_TRUE(Backups().isEmpty());
}

TEST_F(SettingsInitialisation, yes_backs_up_and_empties_the_business_tables_silently)
{
    Initialise(MessageAnswer::Yes);
    EXPECT_EQ(dialogs.Messages().size(), 1);
    // Only the business tables empty to 000; logins, settings and tables stay 11/12, and no
    // message follows the question.
    EXPECT_EQ(Counts(), QStringLiteral("000/11/12"));
    // The backup file is named by the fixture's current time text plus .bak.
    EXPECT_EQ(Backups(), QStringList({DateTimeText(now) + QStringLiteral(".bak")}));
    // The window stays open.
    EXPECT_NE(Open(), nullptr);
}

TEST_F(SettingsInitialisation, is_refused_while_a_table_is_in_use)
{
    SetTable(3, QStringLiteral("使用中"), StartedAgo(60), QStringLiteral("2024030001"),
             QStringLiteral("10"));
    // The in-use table is found after the question and before any backup is made.
    Initialise(MessageAnswer::Yes);
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text,
              QStringLiteral("还有桌台正在使用中，请先清台后再初始化数据库！"));
    EXPECT_EQ(Counts(), QStringLiteral("111/11/12"));
    EXPECT_TRUE(Backups().isEmpty());
}

TEST_F(SettingsInitialisation, a_table_that_cannot_be_emptied_empties_none_and_says_so)
{
    // The trigger makes every delete on 账单 fail.
    Exec(QStringLiteral("CREATE TRIGGER 不可清空 BEFORE DELETE ON 账单 BEGIN SELECT RAISE(ABORT, "
                        "'locked'); END"));
    Initialise(MessageAnswer::Yes);
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("初始化数据库失败，数据库没有清空！"));
    EXPECT_EQ(dialogs.Messages()[1].style, 16);
    // Members and goods are still there too, so the emptying is all or nothing.
    EXPECT_EQ(Counts(), QStringLiteral("111/11/12"));
    EXPECT_NE(Open(), nullptr);
}

} // namespace
