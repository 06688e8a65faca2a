/*
 * Tests the window that adds and deletes table numbers. The fixture leaves exactly tables 10 and
 * 21 in storage, refreshes the floor and opens the window from its menu item. Each test then
 * drives the window's line edit and buttons by object name. It checks the dialog messages, reads
 * the stored rows back, and checks the main window's selection and panels. Adding a number
 * replaces the open window with a new one. Deleting is refused while the table holds an in-use or
 * timed-out visit.
 */
#include "ChangeTableFixture.h"

#include "frontofhouse/TableNumberWindow.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// Tables 10 and 21 only; the window open on them.
class TableNumbers : public TableFloorTest
{
protected:
    // The order of steps matters here. The main window opens first, then the tables are replaced
    // and the floor is refreshed to match storage. Messages from that setup are cleared, so each
    // test sees only its own dialogs, and only then is the window opened.
    void SetUp() override
    {
        TableFloorTest::SetUp();
        OpenMainWindow();
        Exec(QStringLiteral("DELETE FROM 桌台"));
        Exec(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (10)"));
        Exec(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (21)"));
        window->RefreshFloor();
        dialogs.ClearMessages();
        window->FormForTests()->桌号管理菜单项->trigger();
    }

    // Null when no table number window is open; the tests compare it with nullptr.
    TableNumberWindow *Open() const { return FindOpenWindow<TableNumberWindow>(); }

    QListWidget *List() const
    {
        return Open()->findChild<QListWidget *>(QStringLiteral("会员列表"));
    }

    // Entry texts in list row order.
    QStringList Entries() const
    {
        QStringList entries;
        for (int row = 0; row < List()->count(); ++row)
            entries << List()->item(row)->text();
        return entries;
    }

    // Types the number into the box and presses the add button, as the cashier would.
    void Add(const QString &number)
    {
        Open()->findChild<QLineEdit *>(QStringLiteral("桌号"))->setText(number);
        Open()->findChild<QPushButton *>(QStringLiteral("添加座号_按钮"))->click();
    }

    void Delete() { Open()->findChild<QPushButton *>(QStringLiteral("删除_按钮"))->click(); }

    // Matches the whole text, so "21" cannot pick some other entry that merely contains it. It
    // asserts exactly one match, and setting the current item also selects it, unlike the NoUpdate
    // case further down.
    void SelectEntry(const QString &number)
    {
        const auto found = List()->findItems(number, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        List()->setCurrentItem(found.first());
    }

    // Reads the numbers straight from storage in recordset order, so the checks do not depend on
    // the window's list.
    QStringList Numbers()
    {
        QStringList numbers;
        Recordset rows;
        rows.Bind(&db);
        rows.Open(QStringLiteral("桌台"));
        for (; !rows.EndOfData(); rows.Next())
            numbers << rows.ReadText(QStringLiteral("桌号"));
        return numbers;
    }
};

TEST_F(TableNumbers, lists_every_table_in_key_order_with_its_key_and_status)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->windowTitle(), QStringLiteral("添加管理桌号"));
    EXPECT_FALSE(Open()->isModal());
    EXPECT_EQ(Entries(), QStringList({"10", "21"}));
    EXPECT_FALSE(List()->item(0)->icon().isNull());
    // Each entry carries the table's stored key in Qt::UserRole and its status in Qt::UserRole +
    // 1.
    EXPECT_EQ(List()->item(1)->data(Qt::UserRole).toString(),
              Value(QStringLiteral("SELECT 编号 FROM 桌台 WHERE 桌号 = 21")));
    EXPECT_EQ(List()->item(1)->data(Qt::UserRole + 1).toString(), QStringLiteral("虚席以待"));
    // Opening it again brings the same window to the front.
    TableNumberWindow *first = Open();
    window->FormForTests()->桌号管理菜单项->trigger();
    EXPECT_EQ(Open(), first);
}

TEST_F(TableNumbers, opens_from_the_menu_and_the_tool_bar)
{
    Open()->close();
    // Closing only schedules deletion. Delivering the deferred deletes destroys the window, so
    // Open() then finds none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Open(), nullptr);
    window->FormForTests()->桌号管理菜单项->trigger();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Open()->isVisible());

    Open()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->FormForTests()->桌号管理工具按钮->trigger();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Entries(), QStringList({"10", "21"}));
}

TEST_F(TableNumbers, adds_a_vacant_table_and_reopens_with_an_empty_box)
{
    QPointer<TableNumberWindow> before = Open();
    Add(QStringLiteral("1"));

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("添加记录成功"));
    // Style 0 and an empty title, as opposed to the Information style used when a delete fails.
    EXPECT_EQ(dialogs.Messages()[0].style, 0);
    EXPECT_TRUE(dialogs.Messages()[0].title.isEmpty());
    // The new number comes last: the storage order is the order of insertion, not numeric order.
    EXPECT_EQ(Numbers(), QStringList({"10", "21", "1"}));
    // The first five fields of the new row hold the vacant status followed by four empty fields.
    EXPECT_EQ(TableRow(1).section(QLatin1Char('|'), 0, 4), QStringLiteral("虚席以待||||"));

    ASSERT_NE(Open(), nullptr);
    // After adding, a new window with an empty box takes the place of the old one.
    EXPECT_NE(Open(), before.data());
    EXPECT_TRUE(Open()->isVisible());
    EXPECT_TRUE(Open()->findChild<QLineEdit *>(QStringLiteral("桌号"))->text().isEmpty());
    EXPECT_EQ(Entries(), QStringList({"10", "21", "1"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    // On the floor at once, vacant, and selectable with the floor's lists aligned.
    EXPECT_EQ(FloorNumbers(), QStringList({"10", "21", "1"}));
    EXPECT_EQ(FloorStatus(1), QStringLiteral("虚席以待"));
    // Selecting the new table fills both labels, which shows that the floor's lists were rebuilt
    // in step with each other.
    Select(1);
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("1"));
    EXPECT_EQ(window->FormForTests()->标签2->text(), QStringLiteral("虚席以待"));
}

TEST_F(TableNumbers, refuses_empty_duplicate_and_numbers_outside_1_to_9999)
{
    const struct
    {
        const char *typed;
        const char *message;
    } cases[] = {
        {"", "请输入桌号！"},
        {"10", "该桌号已存在，请重新输入桌号！"},
        {"010", "该桌号已存在，请重新输入桌号！"},
        {"1.5", "桌号须为1到9999的整数！"},
        {"A1", "桌号须为1到9999的整数！"},
        {"99999999999999999999", "桌号须为1到9999的整数！"},
        {"0", "桌号须为1到9999的整数！"},
        {"-5", "桌号须为1到9999的整数！"},
        {"10000", "桌号须为1到9999的整数！"},
    };
    TableNumberWindow *open = Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case so that every refusal must produce exactly one message.
        dialogs.ClearMessages();
        Add(QString::fromUtf8(c.typed));
        ASSERT_EQ(dialogs.Messages().size(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.Messages()[0].style, 0);
        EXPECT_EQ(Numbers(), QStringList({"10", "21"}));
        // The window stays as it was, the number still typed.
        EXPECT_EQ(Open(), open);
        EXPECT_EQ(open->findChild<QLineEdit *>(QStringLiteral("桌号"))->text(),
                  QString::fromUtf8(c.typed));
    }
}

TEST_F(TableNumbers, deleting_without_a_selected_entry_deletes_nothing)
{
    // A current entry that the cashier cannot see selected does not count.
    List()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    Delete();
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("删除数据失败！@"));
    // Unlike the add messages, a failed delete uses the Information style.
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
    EXPECT_EQ(Numbers(), QStringList({"10", "21"}));
}

// Runs the refused-delete test once for each visit status given in INSTANTIATE_TEST_SUITE_P.
class TableNumbersWithVisit : public TableNumbers,
                              public ::testing::WithParamInterface<const char *>
{
};

TEST_P(TableNumbersWithVisit, deleting_a_table_that_holds_a_visit_is_refused)
{
    PutVisit(21, QString::fromUtf8(GetParam()), QStringLiteral("2024050001"),
             QStringLiteral("2024年05月06日12时00分00秒"), QStringLiteral("330"),
             QStringLiteral("1526.5"));
    Select(21);
    // A snapshot of the visit tables, taken before the delete is pressed, so it can be compared
    // afterwards to show nothing changed.
    const QStringList before = DumpVisitTables();
    QPointer<TableNumberWindow> open = Open();
    SelectEntry(QStringLiteral("21"));
    Delete();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("21号桌正在使用中，请先清台或换台再删除"));
    EXPECT_EQ(DumpVisitTables(), before);
    EXPECT_EQ(Open(), open.data());
    // The refusal leaves the main window's current visit and its serial number on table 21.
    EXPECT_EQ(window->CurrentVisit().tableNumber, QStringLiteral("21"));
    EXPECT_EQ(window->FormForTests()->流水->text(), QStringLiteral("2024050001"));
}

INSTANTIATE_TEST_SUITE_P(Statuses, TableNumbersWithVisit, ::testing::Values("使用中", "超时了"));

TEST_F(TableNumbers, deleting_the_selected_table_empties_the_panel_and_voids_the_selection)
{
    // A reserved table holds no visit, so its delete goes ahead.
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '预留中' WHERE 桌号 = 21"));
    Exec(QStringLiteral("INSERT INTO 账单 (桌号, 价格, 流水编号) VALUES ('21', '60', '')"));
    Select(21);
    ASSERT_EQ(window->FormForTests()->标签2->text(), QStringLiteral("预留中"));
    SelectEntry(QStringLiteral("21"));
    Delete();

    ASSERT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("删除数据成功")});
    EXPECT_EQ(Numbers(), QStringList{QStringLiteral("10")});
    // The bill that names table 21 is left in place when the table is deleted.
    EXPECT_EQ(Dump(QStringLiteral("账单")).size(), 1); // bills stay
    // Deleting the current table clears the selected visit, both labels and the current row of
    // both floor lists.
    EXPECT_TRUE(window->CurrentVisit().tableId.isEmpty());
    EXPECT_EQ(window->FormForTests()->标签1->text(), QString());
    EXPECT_EQ(window->FormForTests()->标签2->text(), QString());
    EXPECT_EQ(window->FormForTests()->房间列表框1->currentRow(), -1);
    EXPECT_EQ(window->FormForTests()->隐藏座号列表框->currentItem(), nullptr);
    EXPECT_EQ(FloorNumbers(), QStringList{QStringLiteral("10")});
}

TEST_F(TableNumbers, deleting_another_table_keeps_the_selection)
{
    Select(10);
    SelectEntry(QStringLiteral("21"));
    Delete();
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("删除数据成功")});
    EXPECT_EQ(Numbers(), QStringList{QStringLiteral("10")});
    // Deleting a table that is not current leaves the current visit on table 10.
    EXPECT_EQ(window->CurrentVisit().tableNumber, QStringLiteral("10"));
}

} // namespace
