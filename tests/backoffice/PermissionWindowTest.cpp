/*
 * Tests the accounts window over 登陆表: listing accounts, loading one into the fields and the 14
 * rights items, adding, modifying and deleting, and the guard that keeps an account able to manage
 * accounts. PermissionWindowDriver finds the window and its widgets by object name and follows
 * each click with deferred deletes, because adding replaces the window with a new one.
 * PermissionWindowTest opens it from the main window's menu over a database holding a
 * plain-password account op1; PermissionSignIn checks that accounts made here sign in with the
 * ticked rights and that plain passwords turn into hashes.
 */
#include "frontofhouse/LoginWindowFixture.h"
#include "frontofhouse/MainWindowFixture.h"
#include "support/DatabaseRows.h"

#include "backoffice/PermissionWindow.h"
#include "data/SharedDatabase.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include "ui_MainWindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>

namespace {

// Fourteen 0 flags, one per rights item, each followed by a pipe: the stored form of an account
// with nothing ticked.
const QString noRights = QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|");

// Drives the accounts window; the fixture that uses it opens the database.
class PermissionWindowDriver
{
public:
    static PermissionWindow *Open() { return FindOpenWindow<PermissionWindow>(); }

    // Looks a child up by object name in the current window, failing the test without stopping it
    // when the child is missing.
    template<class W> static W *Find(const char *name)
    {
        W *found = Open()->findChild<W *>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QTreeWidget *List() { return Find<QTreeWidget>("管理员列表框"); }
    static QListWidget *Items() { return Find<QListWidget>("管理权限列表"); }
    static QLineEdit *Edit(const char *name) { return Find<QLineEdit>(name); }
    static QComboBox *Type() { return Find<QComboBox>("管理组合框"); }

    // Adding replaces the window; running deferred deletes after every click lets a later Open()
    // find only the live one.
    static void Click(const char *button)
    {
        Find<QPushButton>(button)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Account names in list order, taken from column 1; column 0 holds the id.
    static QStringList Names()
    {
        QStringList names;
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            names << List()->topLevelItem(row)->text(1);
        return names;
    }

    static void SelectAccount(const QString &name)
    {
        // Exactly one row must match the name in column 1, or the test stops.
        const auto found = List()->findItems(name, Qt::MatchExactly, 1);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        List()->setCurrentItem(found.first());
    }

    // One character per item: 1 ticked, 0 not.
    static QString Ticks()
    {
        QString ticks;
        for (int i = 0; i < Items()->count(); ++i)
            ticks += Items()->item(i)->checkState() == Qt::Checked ? QLatin1Char('1')
                                                                   : QLatin1Char('0');
        return ticks;
    }

    // Item numbers start at 1: Tick({6, 7}) checks the items at indexes 5 and 6, stored as
    // 0|0|0|0|0|1|1|0|… .
    static void Tick(std::initializer_list<int> items)
    {
        for (int item : items)
            Items()->item(item - 1)->setCheckState(Qt::Checked);
    }

    // An omitted remark still clears whatever the remark field held.
    static void TypeAccount(const QString &name, const QString &password,
                            const QString &remark = {})
    {
        Edit("管理_帐号")->setText(name);
        Edit("管理_密码")->setText(password);
        Edit("管理_备注")->setText(remark);
    }
};

// The main window (every right) with the accounts window open from its menu item; accounts
// op1 (plain password "p1", type 经理, flags "1|1|") and admin.
class PermissionWindowTest : public MainWindowTest,
                             public PermissionWindowDriver,
                             public DatabaseRows
{
protected:
    // op1 is inserted directly with a plain password and the type 经理, so the tests can check how
    // the window loads and rewrites it; the accounts window opens only after the insert and after
    // messages from opening the main window are cleared, so it lists op1 and a test sees only its
    // own messages.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
        Exec(QStringLiteral("INSERT INTO 登陆表 (用户姓名, 用户密码, 操作权限, 类型, 备注) VALUES "
                            "('op1', 'p1', '1|1|', '经理', '夜班')"));
        OpenMainWindow();
        dialogs.ClearMessages();
        window->FormForTests()->权限管理菜单项->trigger();
        ASSERT_NE(Open(), nullptr);
    }

    void TearDown() override
    {
        // A test may already have destroyed the window, so it is destroyed here only if still
        // open, before the database closes.
        if (PermissionWindow *open = Open())
            DestroyWindow(open);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.Close();
        MainWindowTest::TearDown();
    }

    // Reads one column of the named account; the column name goes into the SQL text, the account
    // name is bound as a parameter.
    QString Stored(const QString &name, const char *column)
    {
        return Value(QStringLiteral("SELECT ") + QString::fromUtf8(column)
                         + QStringLiteral(" FROM 登陆表 WHERE 用户姓名 = ?"),
                     {name});
    }
};

// Each item of the list is in its view whole or not at all, at every scroll position, and
// every item is seen at one of them.
void ExpectItemsWhole(QListWidget *list)
{
    QScrollBar *bar = list->verticalScrollBar();
    QSet<int> seen;
    // Every scrollbar value from minimum to maximum is tried; at each, an item must lie fully
    // inside the viewport or wholly outside it, never cut at an edge.
    for (int value = bar->minimum(); value <= bar->maximum(); ++value) {
        bar->setValue(value);
        const QRect view = list->viewport()->rect();
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = list->visualItemRect(list->item(i));
            EXPECT_TRUE(view.contains(row) || !view.intersects(row))
                << "item " << i << " at scroll " << value;
            if (view.contains(row))
                seen.insert(i);
        }
    }
    // Each item must have been fully visible at some position, so none is out of reach.
    EXPECT_EQ(seen.size(), list->count());
}

TEST(PermissionRightsList, shows_its_items_whole_in_any_font)
{
    // Three font sizes, because item height follows the font while the list is given the same 283
    // by 248 geometry each time.
    for (const int points : {9, 12, 20}) {
        SCOPED_TRACE(points);
        QListWidget list;
        QFont font = list.font();
        font.setPointSize(points);
        list.setFont(font);
        list.setGeometry(9, 21, 283, 248);
        for (int i = 1; i <= 14; ++i) {
            auto *item = new QListWidgetItem(QStringLiteral("权限%1").arg(i), &list);
            item->setCheckState(Qt::Unchecked);
        }
        PermissionWindow::ShowRowsWhole(&list);
        list.show();
        // After ShowRowsWhole the list is no taller than the 248 pixels it was given.
        EXPECT_LE(list.height(), 248);
        ExpectItemsWhole(&list);
        list.verticalScrollBar()->setValue(0);
        // At the top, the first item is fully visible.
        EXPECT_TRUE(list.viewport()->rect().contains(list.visualItemRect(list.item(0))));
    }
}

TEST_F(PermissionWindowTest, lists_every_account_with_the_icon_of_its_own_type)
{
    EXPECT_EQ(Open()->windowTitle(), QStringLiteral("权限管理"));
    EXPECT_FALSE(Open()->isModal());
    EXPECT_EQ(Names(), QStringList({"admin", "op1"}));
    // Columns 0 and 3 are hidden; column 0 holds the account's id, compared with the stored one
    // below.
    EXPECT_TRUE(List()->isColumnHidden(0));
    EXPECT_TRUE(List()->isColumnHidden(3));
    const struct
    {
        int row;
        const char *type;
        int icon;
    } rows[] = {{0, "超级管理员", 0}, {1, "经理", 1}};
    for (const auto &r : rows) {
        QTreeWidgetItem *item = List()->topLevelItem(r.row);
        EXPECT_EQ(item->text(2), QString::fromUtf8(r.type));
        EXPECT_EQ(item->data(1, Qt::UserRole).toInt(), r.icon);
        EXPECT_FALSE(item->icon(1).isNull());
        EXPECT_EQ(item->text(0), Stored(item->text(1), "id"));
    }
    // No password anywhere in the list.
    for (int column = 0; column < 4; ++column)
        EXPECT_NE(List()->topLevelItem(1)->text(column), QStringLiteral("p1"));
    // Nothing current, fields empty, nothing ticked.
    EXPECT_EQ(List()->currentItem(), nullptr);
    EXPECT_TRUE(Edit("管理_帐号")->text().isEmpty());
    EXPECT_EQ(Type()->currentIndex(), -1);
    EXPECT_EQ(Ticks(), QStringLiteral("00000000000000"));
    EXPECT_EQ(Edit("管理_密码")->echoMode(), QLineEdit::Password);
}

TEST_F(PermissionWindowTest, selecting_a_row_loads_its_fields_and_ticks)
{
    // A password typed before selecting is cleared when the account loads, since the stored
    // password never appears in the field.
    Edit("管理_密码")->setText(QStringLiteral("typed"));
    SelectAccount(QStringLiteral("op1"));
    EXPECT_EQ(Edit("管理_帐号")->text(), QStringLiteral("op1"));
    EXPECT_EQ(Edit("管理_备注")->text(), QStringLiteral("夜班"));
    EXPECT_TRUE(Edit("管理_密码")->text().isEmpty());
    // An odd type selects 操作员, short flags tick their items only.
    EXPECT_EQ(Type()->currentText(), QStringLiteral("操作员"));
    EXPECT_EQ(Ticks(), QStringLiteral("11000000000000"));

    SelectAccount(QStringLiteral("admin"));
    // admin loads as the first combo entry with every item ticked.
    EXPECT_EQ(Type()->currentIndex(), 0);
    EXPECT_EQ(Ticks(), QStringLiteral("11111111111111"));
}

TEST_F(PermissionWindowTest, the_rights_list_shows_its_fourteen_items_whole)
{
    ASSERT_EQ(Items()->count(), 14);
    ExpectItemsWhole(Items());
}

TEST_F(PermissionWindowTest, select_all_then_invert_gives_no_rights)
{
    // Select all ticks every item whatever was ticked before; invert flips each one.
    Items()->item(3)->setCheckState(Qt::Checked);
    Click("管理_全选");
    EXPECT_EQ(Ticks(), QStringLiteral("11111111111111"));
    Click("管理_反选");
    EXPECT_EQ(Ticks(), QStringLiteral("00000000000000"));
    // Ticking items 2 and 14 and inverting leaves those two as the only unticked ones:
    // 10111111111110.
    Tick({2, 14});
    Click("管理_反选");
    EXPECT_EQ(Ticks(), QStringLiteral("10111111111110"));

    Click("管理_全选");
    Click("管理_反选");
    // With nothing ticked and no type chosen (combo index -1), the new account is stored with
    // noRights and no type.
    TypeAccount(QStringLiteral("none"), QStringLiteral("n"));
    Click("管理_添加");
    EXPECT_EQ(Stored(QStringLiteral("none"), "操作权限"), noRights);
    EXPECT_EQ(Stored(QStringLiteral("none"), "类型"), QString()) << "no type chosen";
}

TEST_F(PermissionWindowTest, adds_an_account_and_reopens_fresh)
{
    // QPointer shows that adding deleted the old window.
    QPointer<PermissionWindow> before = Open();
    TypeAccount(QStringLiteral("op2"), QStringLiteral("secret2"), QStringLiteral("白班"));
    // Combo index 1 is stored as the type 操作员.
    Type()->setCurrentIndex(1);
    Tick({6, 7});
    Click("管理_添加");

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("添加完成"));
    EXPECT_EQ(dialogs.Messages()[0].style, 64);
    EXPECT_EQ(Stored(QStringLiteral("op2"), "操作权限"),
              QStringLiteral("0|0|0|0|0|1|1|0|0|0|0|0|0|0|"));
    EXPECT_EQ(Stored(QStringLiteral("op2"), "类型"), QStringLiteral("操作员"));
    EXPECT_EQ(Stored(QStringLiteral("op2"), "备注"), QStringLiteral("白班"));
    // The password is stored as a hash that holds no trace of the plain text.
    const QString hash = Stored(QStringLiteral("op2"), "用户密码");
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("secret2")));

    // The old window is gone; a new visible one lists op2 and starts with empty fields and no
    // ticks.
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Open()->isVisible());
    EXPECT_EQ(Names(), QStringList({"admin", "op1", "op2"}));
    EXPECT_TRUE(Edit("管理_帐号")->text().isEmpty());
    EXPECT_EQ(Ticks(), QStringLiteral("00000000000000"));
}

TEST_F(PermissionWindowTest, add_refuses_an_empty_or_existing_name_and_keeps_the_fields)
{
    // An empty name is refused first, then the existing name op1; the same window stays, with the
    // typed name and ticks, and no row is added.
    Click("管理_添加");
    TypeAccount(QStringLiteral("op1"), QStringLiteral("x"));
    Tick({3});
    PermissionWindow *open = Open();
    Click("管理_添加");
    EXPECT_EQ(
        dialogs.MessageTexts(),
        QStringList({QStringLiteral("请输帐号！"), QStringLiteral("该桌户已存在，请重新输入！")}));
    EXPECT_EQ(dialogs.Messages()[1].style, 0);
    EXPECT_EQ(Open(), open);
    EXPECT_EQ(Edit("管理_帐号")->text(), QStringLiteral("op1"));
    EXPECT_EQ(Ticks(), QStringLiteral("00100000000000"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM 登陆表")), QStringLiteral("2"));
}

TEST_F(PermissionWindowTest, add_refuses_a_name_gbk_cannot_hold_naming_its_characters)
{
    Click("管理_添加");
    // 啤酒 can be stored but the two emoji cannot, and the message names exactly those characters.
    TypeAccount(QStringLiteral("啤酒🍺😀"), QStringLiteral("x"));
    Click("管理_添加");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("帐号中的“🍺😀”无法保存，请换用其他字符！"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM 登陆表")), QStringLiteral("2"));
}

TEST_F(PermissionWindowTest, modify_with_an_empty_then_a_new_password)
{
    SelectAccount(QStringLiteral("op1"));
    Edit("管理_备注")->setText(QStringLiteral("改了"));
    // Yes answers the confirmation; the first message is the question, the second the result.
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_修改");
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("是否要修改数据？"));
    EXPECT_EQ(dialogs.Messages()[0].style, 68);
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("修改完成"));
    EXPECT_EQ(dialogs.Messages()[1].style, 64);
    // An empty password field keeps the stored password as it was, here still the plain p1.
    EXPECT_EQ(Stored(QStringLiteral("op1"), "用户密码"), QStringLiteral("p1"));
    EXPECT_EQ(Stored(QStringLiteral("op1"), "备注"), QStringLiteral("改了"));
    // The odd type and short flags are written back in the window's own form.
    EXPECT_EQ(Stored(QStringLiteral("op1"), "类型"), QStringLiteral("操作员"));
    EXPECT_EQ(Stored(QStringLiteral("op1"), "操作权限"),
              QStringLiteral("1|1|0|0|0|0|0|0|0|0|0|0|0|0|"));

    SelectAccount(QStringLiteral("op1"));
    // A typed password replaces the stored one with a hash that PasswordMatches accepts.
    Edit("管理_密码")->setText(QStringLiteral("newpass"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_修改");
    const QString hash = Stored(QStringLiteral("op1"), "用户密码");
    EXPECT_TRUE(PasswordMatches(QStringLiteral("newpass"), hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("newpass")));

    // No stops before anything is written.
    SelectAccount(QStringLiteral("op1"));
    Edit("管理_备注")->setText(QStringLiteral("不改"));
    // With No only the question is shown, and the remark keeps the value saved before.
    dialogs.QueueAnswer(MessageAnswer::No);
    dialogs.ClearMessages();
    Click("管理_修改");
    EXPECT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(Stored(QStringLiteral("op1"), "备注"), QStringLiteral("改了"));
}

TEST_F(PermissionWindowTest, modify_refuses_a_taken_name_and_fails_without_a_row)
{
    SelectAccount(QStringLiteral("op1"));
    // Renaming op1 to the existing admin is refused and the list is unchanged.
    Edit("管理_帐号")->setText(QStringLiteral("admin"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_修改");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("该桌户已存在，请重新输入！"));
    EXPECT_EQ(Names(), QStringList({"admin", "op1"}));

    // After re-creation no row is current.
    TypeAccount(QStringLiteral("x"), QStringLiteral("y"));
    Click("管理_反选");
    // Destroying and showing the window again leaves no row current; modify then reports failure
    // after its question, delete reports failure too, and both rows keep their names and remarks.
    DestroyWindow(Open());
    ShowPermissionWindow(window.get());
    TypeAccount(QStringLiteral("x"), QStringLiteral("y"));
    dialogs.ClearMessages();
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_修改");
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("修改失败"));
    EXPECT_EQ(dialogs.Messages()[1].style, 16);
    Click("管理_删除");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("删除失败"));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(用户姓名 || 备注) FROM 登陆表")),
              QStringLiteral("admin默认账号,op1夜班"));
}

TEST_F(PermissionWindowTest, deletes_after_the_question_but_never_the_last_account_manager)
{
    // No other account has the 权限管理 right and a password, so deleting admin is refused with a
    // warning naming that right.
    SelectAccount(QStringLiteral("admin"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_删除");
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("是否要删除数据？"));
    EXPECT_EQ(dialogs.Messages()[0].style, 68);
    EXPECT_EQ(dialogs.Messages()[1].style, 48);
    EXPECT_TRUE(dialogs.Messages()[1].text.contains(QStringLiteral("权限管理")));
    EXPECT_EQ(Names(), QStringList({"admin", "op1"}));

    // Nor may it lose the right.
    SelectAccount(QStringLiteral("admin"));
    // Inverting admin's full ticks would remove that right as well, so modify is refused and the
    // stored flags still begin with 1|1|.
    Click("管理_反选");
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_修改");
    EXPECT_TRUE(dialogs.LastMessage().contains(QStringLiteral("权限管理")));
    EXPECT_EQ(Stored(QStringLiteral("admin"), "操作权限").left(4), QStringLiteral("1|1|"));

    dialogs.ClearMessages();
    SelectAccount(QStringLiteral("op1"));
    // op1 may go: No keeps it, Yes deletes it and reports completion.
    dialogs.QueueAnswer(MessageAnswer::No);
    Click("管理_删除");
    EXPECT_EQ(Names(), QStringList({"admin", "op1"}));
    SelectAccount(QStringLiteral("op1"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_删除");
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("删除完成"));
    EXPECT_EQ(Names(), QStringList({"admin"}));
}

TEST_F(PermissionWindowTest, an_account_without_a_password_does_not_stand_in_for_the_last_manager)
{
    // "boss" gets every right but no password, so nobody can sign in to it.
    TypeAccount(QStringLiteral("boss"), QString());
    Click("管理_全选");
    Click("管理_添加");
    ASSERT_EQ(dialogs.LastMessage(), QStringLiteral("添加完成"));
    dialogs.ClearMessages();

    // Deleting admin is still refused, because boss has the right but no password; the list keeps
    // all three in the order they were added.
    SelectAccount(QStringLiteral("admin"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_删除");
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text,
              QStringLiteral(
                  "至少要保留一个有“权限管理”权限并设有密码的帐号，否则将无人能登录管理帐号！"));
    EXPECT_EQ(dialogs.Messages()[1].style, 48);
    EXPECT_EQ(Names(), QStringList({"admin", "op1", "boss"}));
}

TEST_F(PermissionWindowTest, modify_refuses_an_empty_name_as_add_does)
{
    SelectAccount(QStringLiteral("op1"));
    // An emptied name is refused after the question, as on add; the window stays and no account
    // with an empty name is stored.
    Edit("管理_帐号")->clear();
    PermissionWindow *open = Open();
    dialogs.QueueAnswer(MessageAnswer::Yes);
    Click("管理_修改");
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("请输帐号！"));
    EXPECT_EQ(dialogs.Messages()[1].style, 0);
    EXPECT_EQ(Open(), open);
    EXPECT_EQ(Names(), QStringList({"admin", "op1"}));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM 登陆表 WHERE 用户姓名 = ''")),
              QStringLiteral("0"));
}

TEST_F(PermissionWindowTest, is_not_offered_without_the_accounts_right)
{
    // Flags are indexed by PermissionItem value minus one; clearing the accounts flag and
    // reapplying the permissions disables the menu item.
    currentUser.permissions[int(PermissionItem::PermAccounts) - 1] = QStringLiteral("0");
    window->ApplyPermissions();
    EXPECT_FALSE(window->FormForTests()->权限管理菜单项->isEnabled());
}

// Accounts made in the window sign in with exactly the rights ticked.
class PermissionSignIn : public LoginWindowTest, public PermissionWindowDriver
{
protected:
    void TearDown() override
    {
        if (PermissionWindow *open = Open())
            DestroyWindow(open);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoginWindowTest::TearDown();
    }

    // Reads the stored password over a connection of its own, so the check does not depend on a
    // connection the windows hold.
    QString StoredPassword(const QString &name)
    {
        DatabaseConnection connection;
        EXPECT_TRUE(connection.Connect(DatabaseFilePath(), configuration.databasePassword));
        Recordset rows;
        rows.Bind(&connection);
        rows.Open(QStringLiteral("SELECT 用户密码 FROM 登陆表 WHERE 用户姓名 = ?"), {name});
        return rows.ReadText(QStringLiteral("用户密码"));
    }
};

TEST_F(PermissionSignIn, an_added_operator_has_exactly_the_ticked_rights)
{
    // Opened without an owner window, straight from the sign-in fixture.
    ShowPermissionWindow(nullptr);
    ASSERT_NE(Open(), nullptr);
    TypeAccount(QStringLiteral("op1"), QStringLiteral("op1pass"));
    Type()->setCurrentIndex(1);
    Tick({6, 7});
    Click("管理_添加");
    ASSERT_EQ(dialogs.LastMessage(), QStringLiteral("添加完成"));
    // The window is destroyed and its deletion run before the login window opens.
    DestroyWindow(Open());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    OpenLoginWindow();
    TypeLogin(QStringLiteral("op1"), QStringLiteral("op1pass"));
    ClickSignIn();
    MainWindow *main = MainWindow::Instance();
    ASSERT_NE(main, nullptr);
    Ui::MainWindow *ui = main->FormForTests();
    const struct
    {
        QAction *item;
        bool enabled;
    } menu[] = {
        {ui->桌号管理菜单项, false},   {ui->设置管理菜单项, false},   {ui->备份数据库菜单项, false},
        {ui->恢复数据库菜单项, false}, {ui->压缩数据库菜单项, false}, {ui->账单查看菜单项, true},
        {ui->商品管理菜单项, true},    {ui->奖品管理菜单项, false},   {ui->开卡菜单项, false},
        {ui->换卡补卡菜单项, false},   {ui->积分兑换菜单项, false},   {ui->库存报警菜单项, false},
        {ui->权限管理菜单项, false},
    };
    // With items 6 and 7 ticked, 账单查看菜单项 and 商品管理菜单项 are the only enabled items in this table.
    for (const auto &m : menu)
        EXPECT_EQ(m.item->isEnabled(), m.enabled) << m.item->text().toStdString();
    for (QAction *entry : {ui->开卡工具按钮, ui->换卡工具按钮, ui->兑换工具按钮,
                           ui->桌号管理工具按钮, ui->设置工具按钮})
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    // 商品管理工具按钮 is enabled while the other tool buttons checked above stay disabled.
    EXPECT_TRUE(ui->商品管理工具按钮->isEnabled());
}

TEST_F(PermissionSignIn, a_plain_password_is_hashed_at_the_next_good_sign_in)
{
    // A failed sign-in leaves the plain password stored as it was.
    AddAccount(QStringLiteral("old"), QStringLiteral("plain1"), noRights);
    OpenLoginWindow();
    TypeLogin(QStringLiteral("old"), QStringLiteral("wrong"));
    ClickSignIn();
    EXPECT_EQ(StoredPassword(QStringLiteral("old")), QStringLiteral("plain1"));

    // A good sign-in replaces it with a hash that still matches plain1.
    TypeLogin(QStringLiteral("old"), QStringLiteral("plain1"));
    ClickSignIn();
    ASSERT_NE(MainWindow::Instance(), nullptr);
    const QString stored = StoredPassword(QStringLiteral("old"));
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("plain1"), stored));
    CloseWindows();

    // The hash signs in as the password did.
    SignInOnce(QStringLiteral("old"), QStringLiteral("plain1"), false);
    EXPECT_EQ(StoredPassword(QStringLiteral("old")), stored);
}

} // namespace
