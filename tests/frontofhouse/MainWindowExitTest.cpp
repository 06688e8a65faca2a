/*
 * Tests the ways out of the main window: the exit menu item and the exit tool-bar button each ask
 * one warning question, closing the window asks a separate question, and destroying the window
 * removes the tray icon and clears MainWindow::Instance. The answer is queued in the scripted
 * dialogs before each action, and the fixture counts program ends in programEnds instead of ending
 * the program.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "data/SharedDatabase.h"
#include "platform/MessageBox.h"

TEST_F(MainWindowTest, exit_question_ends_on_ok_and_returns_on_cancel)
{
    MainWindow *w = OpenMainWindow();
    struct Path
    {
        const char *name;
        std::function<void()> ask;
    };
    const Path paths[] = {
        {"menu 退出系统", [w] { w->FormForTests()->退出系统菜单项->trigger(); }},
        {"tool-bar entry 退出", [w] { w->FormForTests()->退出工具按钮->trigger(); }},
    };
    for (const Path &path : paths) {
        // Cancel is tried before Ok; because the end is only recorded, the window stays visible
        // after Ok as well, and the loop can go on.
        for (int answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
            dialogs.ClearMessages();
            programEnds = 0;
            dialogs.QueueAnswer(answer);
            path.ask();
            ASSERT_EQ(dialogs.Messages().size(), 1) << path.name;
            EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("你确实要退出程序吗？"));
            EXPECT_EQ(dialogs.Messages()[0].style, 49);
            EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("警告"));
            EXPECT_EQ(programEnds, answer == MessageAnswer::Ok ? 1 : 0) << path.name;
            EXPECT_TRUE(w->isVisible());
        }
    }
}

TEST_F(MainWindowTest, closing_the_window_asks_first_and_ends_only_on_yes)
{
    MainWindow *w = OpenMainWindow();

    dialogs.QueueAnswer(MessageAnswer::No);
    w->close();
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("在退出程序前是否真的要退出？"));
    EXPECT_EQ(dialogs.Messages()[0].style, 36);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("退出"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(programEnds, 0);
    // Answering No leaves the shared database connection open; answering Yes below closes it.
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());

    dialogs.QueueAnswer(MessageAnswer::Yes);
    w->close();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(sharedDatabase.数据库连接1.IsOpen());
}

TEST_F(MainWindowTest, destroying_the_window_takes_the_icon_out_of_the_tray)
{
    OpenMainWindow();
    QPointer<QSystemTrayIcon> tray = TrayIcon();
    ASSERT_TRUE(tray);
    // Destroying the window nulls the QPointer, which shows that the tray icon was destroyed along
    // with the window.
    window.reset();
    EXPECT_FALSE(tray);
    EXPECT_EQ(MainWindow::Instance(), nullptr);
}
