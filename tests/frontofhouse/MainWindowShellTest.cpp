#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "data/Settings.h"
#include "data/SharedDatabase.h"

#include <QFile>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>

TEST_F(MainWindowTest, shows_the_shop_name_the_user_and_starts_both_timers)
{
    MainWindow *w = OpenMainWindow();

    ASSERT_FALSE(currentSettings.shopName.isEmpty());
    EXPECT_EQ(w->windowTitle(),
              currentSettings.shopName + QStringLiteral("-Kestrune自助餐厅管理系统"));
    const QStringList expected
        = {"", "用户名：", "张三", "权限：", "超级管理员", "开发单位：", "欢迎使用Kestrune软件"};
    for (int part = 0; part < expected.size(); ++part)
        EXPECT_EQ(StatusText(part), expected[part]) << part;
    EXPECT_TRUE(Timer("监视时钟")->isActive());
    EXPECT_EQ(Timer("监视时钟")->interval(), 1000);
    EXPECT_TRUE(Timer("老板发邮件时钟")->isActive());
    EXPECT_EQ(Timer("老板发邮件时钟")->interval(), 500);
    EXPECT_TRUE(sharedDatabase.数据库连接1.IsOpen());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(MainWindow::Instance(), w);
}

TEST_F(MainWindowTest, still_opens_when_the_database_cannot_be_reached)
{
    QFile::remove(DatabaseFilePath());
    MainWindow *w = OpenMainWindow();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("数据库连接失败"));
    EXPECT_EQ(dialogs.Messages()[0].style, 16);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(StatusText(2), QStringLiteral("张三"));
}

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

TEST_F(MainWindowTest, tool_bar_has_24_entries_with_captions_tooltips_and_pictures)
{
    MainWindow *w = OpenMainWindow();
    const QList<QAction *> bar = w->FormForTests()->工具条1->actions();
    ASSERT_EQ(bar.size(), 24);

    struct Entry
    {
        int index;
        const char *caption;
        const char *tooltip;
        bool shown;
    };
    const Entry entries[] = {
        {1, "开台", "开台", false},          {2, "换台", "换台", false},
        {3, "清台", "清台", false},          {4, "票据补打", "票据补打", false},
        {6, "开卡", "新会员开卡操作", true}, {7, "换卡", "会员换卡", true},
        {8, "兑换", "积分兑换", true},       {10, "商品管理", "商品管理", true},
        {11, "桌号管理", "桌号管理", true},  {12, "", "", false},
        {13, "查询", "各种查询", false},     {14, "统计", "各种统计", false},
        {16, "交班", "销售员交班", false},   {17, "计算", "计算器", true},
        {18, "记事", "记事本", true},        {19, nullptr, nullptr, true},
        {20, "关于", "关于本软件", true},    {21, "退出", "退出系统", true},
        {22, "设置", "设置", true},
    };
    for (int separator : {0, 5, 9, 15, 19, 23})
        EXPECT_TRUE(bar[separator]->isSeparator()) << separator;
    for (const Entry &entry : entries) {
        if (!entry.caption)
            continue;
        QAction *action = bar[entry.index];
        EXPECT_FALSE(action->isSeparator()) << entry.index;
        EXPECT_EQ(action->text(), QString::fromUtf8(entry.caption)) << entry.index;
        if (*entry.tooltip) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(entry.tooltip)) << entry.index;
        }
        EXPECT_EQ(action->isVisible(), entry.shown) << entry.index;
        if (entry.shown) {
            EXPECT_TRUE(action->icon().availableSizes().contains(QSize(32, 32))) << entry.index;
        }
    }
    EXPECT_EQ(w->FormForTests()->工具条1->iconSize(), QSize(32, 32));
}

TEST_F(MainWindowTest, keeps_the_units_that_the_floor_and_the_table_operations_use_out_of_sight)
{
    MainWindow *w = OpenMainWindow();

    for (QWidget *unit : std::initializer_list<QWidget *>{
             w->FormForTests()->清空桌台, w->FormForTests()->换台按钮,
             w->FormForTests()->补打票据按钮, w->FormForTests()->罚金按钮,
             w->FormForTests()->编辑框1, w->FormForTests()->流水编号,
             w->FormForTests()->隐藏座号列表框, w->FormForTests()->超级列表框1})
        EXPECT_FALSE(unit->isVisible()) << unit->objectName().toStdString();
    EXPECT_EQ(w->FormForTests()->隐藏座号列表框->columnCount(), 8);
    EXPECT_EQ(w->FormForTests()->超级列表框1->columnCount(), 4);
    EXPECT_EQ(w->FormForTests()->商品明细表->columnCount(), 5);
    EXPECT_EQ(w->FormForTests()->房间列表框1->viewMode(), QListView::IconMode);
    EXPECT_EQ(w->FormForTests()->刷新按钮->text(), QStringLiteral("刷   新"));
    EXPECT_EQ(w->FormForTests()->呼叫服务员->text(), QStringLiteral("呼服务员"));
    // The first table of the floor is selected at start.
    EXPECT_EQ(w->FormForTests()->标签1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->FormForTests()->选择夹1->count(), 1);
    EXPECT_EQ(w->FormForTests()->选择夹1->tabText(0), QStringLiteral("消息提示"));
}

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
    EXPECT_EQ(programEnds, 0);
    entries[3]->trigger();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(MainWindowTest, tool_bar_entries_without_a_window_answer_with_their_messages)
{
    MainWindow *w = OpenMainWindow();
    // The window opened on the first table; new keys for every table leave none selected.
    ASSERT_TRUE(
        sharedDatabase.数据库连接1.Execute(QStringLiteral("UPDATE 桌台 SET 编号 = 编号 + 1000")));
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
