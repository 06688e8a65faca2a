/*
 * Tests `RunCardChangeWindow` against members 8001 and 8002. The window runs modal, so each test
 * queues a callback through `ScriptedDialogs`: the callback types into the dialog, clicks a button
 * and returns Rejected. Once `RunCardChangeWindow` returns, the tests check the recorded messages,
 * the card numbers and points in `会员`, and whether `sharedDatabase.数据库连接1` is still open.
 */
#include "BackOfficeFixture.h"

#include "backoffice/CardChangeWindow.h"

#include <QFile>
#include <QPointer>

namespace {

// Members 8001 and 8002; the window driven while it runs modal.
class CardChangeWindowTest : public BackOfficeTest
{
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // 100 earned and 40 redeemed points on 8001 show whether the points follow the member to
        // the new card.
        AddMember(QStringLiteral("8001"), QStringLiteral("张三"), 100, 40);
        AddMember(QStringLiteral("8002"), QStringLiteral("李四"));
    }

    // Types the two numbers, presses 确定(&O) and reports whether the window is still open.
    bool Change(const QString &oldCard, const QString &newCard)
    {
        bool stillOpen = false;
        // Runs inside the modal loop. Returning Rejected ends the loop when a refusal has left the
        // dialog open.
        dialogs.QueueModal([&](QDialog *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("会员换卡"));
            EXPECT_EQ(dialog->pos(), QPoint(50, 50));
            Unit<QLineEdit>(dialog, "编辑框1")->setText(oldCard);
            Unit<QLineEdit>(dialog, "编辑框2")->setText(newCard);
            Click(dialog, "按钮2");
            // Checked right after the click, before the callback returns, so it tells whether that
            // click alone closed the window.
            stillOpen = FindOpenWindow<CardChangeWindow>() != nullptr;
            return int(QDialog::Rejected);
        });
        RunCardChangeWindow(owner.get());
        // Whatever happened, no card-change window remains once the modal call returns.
        EXPECT_EQ(FindOpenWindow<CardChangeWindow>(), nullptr);
        return stillOpen;
    }
};

TEST_F(CardChangeWindowTest, refusals_keep_the_window_open_and_write_nothing)
{
    // Cases: no old number, no new number, new card held by another member, new card equal to the
    // old one, and an old card no member has.
    const struct
    {
        const char *oldCard;
        const char *newCard;
        const char *message;
    } cases[] = {
        {"", "9001", "请输入原卡号！如果不知道可以点右边的按钮查询！"},
        {"8001", "", "请扫描新卡或输入新卡号！"},
        {"8001", "8002", "你扫描的卡已有人在用，请换卡或检查输入的卡号是否正确！"},
        {"8001", "8001", "你扫描的卡已有人在用，请换卡或检查输入的卡号是否正确！"},
        {"7777", "9001", "换卡失败，请重新操作！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Clearing the messages lets each case check exactly its own single message.
        dialogs.ClearMessages();
        EXPECT_TRUE(Change(QString::fromUtf8(c.oldCard), QString::fromUtf8(c.newCard)));
        ASSERT_EQ(dialogs.Messages().size(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.Messages()[0].style, 0);
    }
    // After every refusal both card numbers are as inserted.
    EXPECT_EQ(Values(QStringLiteral("SELECT 卡号 FROM 会员 ORDER BY id")),
              QStringLiteral("8001|8002"));
    // Refusals keep the general connection open; only ending the window closes it.
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
}

TEST_F(CardChangeWindowTest, a_change_ends_the_window_and_closes_the_general_connection)
{
    EXPECT_FALSE(Change(QStringLiteral("8001"), QStringLiteral("9001")));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"换卡成功！请用新卡消费！"}));
    // Joining card and points shows the points went along: 9001,100.0,40.0 keeps 8001's 100 and
    // 40.
    EXPECT_EQ(Values(QStringLiteral("SELECT 卡号 || ',' || 消费积分 || ',' || 已兑积分 FROM 会员 "
                                    "ORDER BY id")),
              QStringLiteral("9001,100.0,40.0|8002,0.0,0.0"));
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());
}

TEST_F(CardChangeWindowTest, cancel_ends_the_window_and_closes_the_general_connection)
{
    dialogs.QueueModal([&](QDialog *dialog) {
        // 按钮3 ends the window at once, inside the callback, with no message.
        Click(dialog, "按钮3");
        EXPECT_EQ(FindOpenWindow<CardChangeWindow>(), nullptr);
        return int(QDialog::Rejected);
    });
    RunCardChangeWindow(owner.get());
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// Every window reopens the shared connections as it opens; one that cannot tells the user and
// leaves the file as it is.
TEST_F(CardChangeWindowTest, a_damaged_database_file_is_told_and_left_untouched)
{
    configuration.databaseFile = QStringLiteral("/Data/damaged.mdb");
    const QString path = DatabaseFilePath();
    // 4096 copies of one byte, which cannot be opened as a database.
    const QByteArray damaged(4096, '\x5A');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    dialogs.QueueModal([](QDialog *) { return int(QDialog::Rejected); });
    RunCardChangeWindow(owner.get());
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("数据库连接失败"));
    // Style 16 and an empty title, unlike the style 0 of the refusals.
    EXPECT_EQ(dialogs.Messages()[0].style, 16);
    EXPECT_EQ(dialogs.Messages()[0].title, QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file keeps exactly the bytes written.
    EXPECT_EQ(file.readAll(), damaged);
}

} // namespace
