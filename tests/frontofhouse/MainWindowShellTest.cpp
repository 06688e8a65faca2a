/*
 * Opens the main window on a prepared database and checks what it shows. That covers the title,
 * the status-bar parts, the running timers, the menus, the tool bar, the tray icon, the hidden
 * floor units and the skin file it writes. It also checks how tool-bar entries and menu items
 * answer when triggered. Each test starts from OpenMainWindow, and the test fixture records every
 * message through `dialogs`. Two tests change the setup first: one deletes the database file to
 * force the connection failure, the other renumbers every table to leave none selected.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "platform/WindowPlacement.h"
#include "support/ShownWhole.h"

#include <QFile>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>

TEST_F(MainWindowTest, shows_the_shop_name_the_user_and_starts_both_timers)
{
    MainWindow *w = OpenMainWindow();

    // Guards the title check below, which would otherwise pass with an empty shop name.
    ASSERT_FALSE(currentSettings.shopName.isEmpty());
    EXPECT_EQ(w->windowTitle(),
              currentSettings.shopName + QStringLiteral("-Kestrune自助餐厅管理系统"));
    // Status-bar parts in order; part 0 is empty and part 2 holds the logged-in user's name.
    const QStringList expected
        = {"", "用户名：", "张三", "权限：", "超级管理员", "开发单位：", "欢迎使用Kestrune软件"};
    for (int part = 0; part < expected.size(); ++part)
        EXPECT_EQ(StatusText(part), expected[part]) << part;
    // The monitor timer ticks every 1000 ms and the mail timer every 500 ms, and both are running
    // as soon as the window is open.
    EXPECT_TRUE(Timer("监视时钟")->isActive());
    EXPECT_EQ(Timer("监视时钟")->interval(), 1000);
    EXPECT_TRUE(Timer("老板发邮件时钟")->isActive());
    EXPECT_EQ(Timer("老板发邮件时钟")->interval(), 500);
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    // The window registers itself as the single instance that other code reaches.
    EXPECT_EQ(MainWindow::Instance(), w);
}

TEST_F(MainWindowTest, still_opens_when_the_database_cannot_be_reached)
{
    // Without the file the shared connection fails. The window must still open and show the user,
    // after exactly one message with the style the test expects.
    QFile::remove(DatabaseFilePath());
    MainWindow *w = OpenMainWindow();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("数据库连接失败"));
    EXPECT_EQ(dialogs.Messages()[0].style, 16);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(StatusText(2), QStringLiteral("张三"));
}

// Top-level menus in form order. 压缩数据库菜单项 and 罚金菜单项 exist but stay hidden, and 罚金 is still listed
// last in 清台菜单.
TEST_F(MainWindowTest, has_the_menus_of_the_form_in_order_with_two_hidden_pop_ups)
{
    MainWindow *w = OpenMainWindow();

    QStringList titles;
    for (QAction *action : w->FormForTests()->菜单栏->actions())
        titles << action->text();
    EXPECT_EQ(titles,
              QStringList({"系统设置(&S)", "基本信息(&J)", "会员管理(&H)", "库存管理(&K)",
                           "管理员(&G)", "帮助文档"}));
    EXPECT_FALSE(w->FormForTests()->压缩数据库菜单项->isVisible());
    EXPECT_FALSE(w->FormForTests()->罚金菜单项->isVisible());
    QStringList tableMenu;
    for (QAction *action : w->FormForTests()->清台菜单->actions())
        tableMenu << action->text();
    EXPECT_EQ(tableMenu,
              QStringList({"换台", "清台", "打印", "闲置状态", "预留状态", "停用状态", "罚金"}));
}

TEST_F(MainWindowTest, tool_bar_shows_its_entries_whole_with_tooltips_and_pictures)
{
    MainWindow *w = OpenMainWindow();
    const QToolBar *bar = w->FormForTests()->工具条1;

    QStringList captions;
    QStringList tooltips;
    for (QAction *action : bar->actions()) {
        // Hidden entries and separators have no caption to check, so they are left out of both
        // lists.
        if (!action->isVisible() || action->isSeparator())
            continue;
        captions << action->text();
        tooltips << action->toolTip();
        const QWidget *button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->text().toStdString();
        EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
        EXPECT_FALSE(action->icon().pixmap(bar->iconSize()).isNull())
            << action->text().toStdString();
        // A button narrower than its caption's advance width would cut the text off, so each
        // caption must fit whole.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(action->text()))
            << action->text().toStdString();
        // Each button must also be tall enough for the tool bar's icon.
        EXPECT_GE(button->height(), bar->iconSize().height()) << action->text().toStdString();
    }
    EXPECT_EQ(captions,
              QStringList({"开卡", "换卡", "兑换", "商品管理", "桌号管理", "计算", "记事", "关于",
                           "退出", "设置"}));
    EXPECT_EQ(tooltips,
              QStringList({"新会员开卡操作", "会员换卡", "积分兑换", "商品管理", "桌号管理",
                           "计算器", "记事本", "关于本软件", "退出系统", "设置"}));
}

// After FitWindowOnScreen, the window must lie within its screen. The floor units listed here stay
// invisible, and no text in 商品明细表 may be cut off.
TEST_F(MainWindowTest, fits_the_screen_and_keeps_the_floor_and_table_operation_units_out_of_sight)
{
    MainWindow *w = OpenMainWindow();

    // Placed as the program places every window it shows.
    FitWindowOnScreen(w);
    EXPECT_TRUE(FitsItsScreen(w));
    for (QWidget *unit : std::initializer_list<QWidget *>{
             w->FormForTests()->清空桌台, w->FormForTests()->换台按钮,
             w->FormForTests()->补打票据按钮, w->FormForTests()->罚金按钮,
             w->FormForTests()->编辑框1, w->FormForTests()->流水编号,
             w->FormForTests()->隐藏座号列表框, w->FormForTests()->超级列表框1})
        EXPECT_FALSE(unit->isVisible()) << unit->objectName().toStdString();
    // An empty list from TextsCutOff means every cell of the table shows its text whole.
    EXPECT_EQ(TextsCutOff(w->FormForTests()->商品明细表), QStringList());
    EXPECT_EQ(w->FormForTests()->刷新按钮->text(), QStringLiteral("刷   新"));
    EXPECT_EQ(w->FormForTests()->呼叫服务员->text(), QStringLiteral("呼服务员"));
    // The first table of the floor is selected at start.
    EXPECT_EQ(w->FormForTests()->标签1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->FormForTests()->选择夹1->count(), 1);
    EXPECT_EQ(w->FormForTests()->选择夹1->tabText(0), QStringLiteral("消息提示"));
}

// The tray icon carries five icon sizes and a four-entry menu, with a separator at index 2.
// Triggering the entries hides and shows the window, and ends the program exactly once, counted by
// programEnds.
TEST_F(MainWindowTest, tray_icon_has_its_tooltip_five_sizes_and_the_three_entry_menu)
{
    MainWindow *w = OpenMainWindow();
    QSystemTrayIcon *tray = TrayIcon();
    ASSERT_NE(tray, nullptr);

    EXPECT_EQ(tray->toolTip(), QStringLiteral("自助餐管理系统"));
    EXPECT_EQ(tray->icon().availableSizes().size(), 5);
    ASSERT_EQ(tray->contextMenu(), w->FormForTests()->托盘菜单);
    const QList<QAction *> entries = tray->contextMenu()->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("显示窗口 &X"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("隐藏窗口 &C"));
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3]->text(), QStringLiteral("退出 &Q"));

    entries[1]->trigger();
    EXPECT_FALSE(w->isVisible());
    entries[0]->trigger();
    EXPECT_TRUE(w->isVisible());
    // Checked before 退出 is triggered, so that showing and hiding alone never end the program.
    EXPECT_EQ(programEnds, 0);
    entries[3]->trigger();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// With no table selected, 票据补打工具按钮 answers with a prompt, the query, statistics and handover
// entries announce their own names, and 空白工具按钮 shows nothing.
TEST_F(MainWindowTest, tool_bar_entries_without_a_window_answer_with_their_messages)
{
    MainWindow *w = OpenMainWindow();
    // The window opened on the first table; new keys for every table leave none selected.
    ASSERT_TRUE(
        sharedDatabase.数据库连接1.Execute(QStringLiteral("UPDATE 桌台 SET 编号 = 编号 + 1000")));
    // Adding 1000 to every 编号 makes the selected table's id stale, so the refresh leaves the
    // visit's tableId empty.
    w->RefreshFloor();
    ASSERT_TRUE(w->CurrentVisit().tableId.isEmpty());
    struct Case
    {
        QAction *entry;
        const char *message; // nullptr: no message
        int style;
    };
    const Case cases[] = {
        {w->FormForTests()->票据补打工具按钮, "您没有选择要补打的座号", 64},
        {w->FormForTests()->空白工具按钮, nullptr, 0},
        {w->FormForTests()->查询工具按钮, "查询", 0},
        {w->FormForTests()->统计工具按钮, "统计", 0},
        {w->FormForTests()->交班工具按钮, "交班", 0},
    };
    for (const Case &c : cases) {
        // Each entry is judged on its own messages only.
        dialogs.ClearMessages();
        c.entry->trigger();
        const std::string name = c.entry->objectName().toStdString();
        if (!c.message) {
            EXPECT_TRUE(dialogs.Messages().isEmpty()) << name;
            continue;
        }
        ASSERT_EQ(dialogs.Messages().size(), 1) << name;
        EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.Messages()[0].style, c.style);
    }

    // With a seat row the reprint itself answers, from the panel's vacant table.
    w->FormForTests()->隐藏座号列表框->setCurrentItem(
        w->FormForTests()->隐藏座号列表框->topLevelItem(0));
    // Selecting the first seat row lets the reprint run. The table behind the panel is vacant, so
    // it refuses to print.
    dialogs.ClearMessages();
    w->FormForTests()->票据补打工具按钮->trigger();
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("当前就是空台，无法打印"));
}

TEST_F(MainWindowTest, compact_menu_item_reports_that_there_is_no_such_function)
{
    MainWindow *w = OpenMainWindow();
    w->FormForTests()->压缩数据库菜单项->trigger();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("没有此功能"));
    EXPECT_EQ(dialogs.Messages()[0].style, 0);
}

// Opening the window writes 皮肤.she in the current folder, byte for byte equal to the skin
// resource, and installs the same text as the application's style sheet.
TEST_F(MainWindowTest, writes_the_skin_into_the_current_folder_and_applies_it)
{
    OpenMainWindow();

    QFile skinFile(QDir::current().filePath(QStringLiteral("皮肤.she")));
    ASSERT_TRUE(skinFile.open(QIODevice::ReadOnly));
    QFile skin(QStringLiteral(":/mainwindow/skin.qss"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    const QByteArray bytes = skin.readAll();
    EXPECT_EQ(skinFile.readAll(), bytes);
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(bytes));
}
