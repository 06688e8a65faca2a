/*
 * Checks, against a real database file, that opening the main window shows one stock-alarm window
 * only when goods are low and the prompt setting allows it, and that the menu and tool-bar actions
 * open the stock-alarm and goods windows. SetUp and TearDown both destroy any leftover goods or
 * stock-alarm top-level windows, so each test starts and ends without them. The fixture's own
 * connection opens only after the base set-up, and each test writes its rows before OpenMainWindow
 * runs the start-up check.
 */
#include "MainWindowFixture.h"
#include "support/DatabaseRows.h"

#include "backoffice/GoodsWindow.h"
#include "backoffice/StockAlarmWindow.h"
#include "data/Database.h"
#include "platform/Windows.h"

namespace {

// The main window's start-up stock check and the menu and tool-bar entries of the goods and
// stock-alarm windows.
class StockAlarmStartup : public MainWindowTest, public DatabaseRows
{
protected:
    void SetUp() override
    {
        // A window without a parent outlives the main window of the test that opened it, and
        // an open one is reused instead of made afresh for this test's run folder.
        DestroyGoodsWindows();
        MainWindowTest::SetUp();
        // A failed connection is a fatal failure in SetUp, so the test body does not run.
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
    }

    void TearDown() override
    {
        // Leftovers go before the connection closes and the base tear-down runs, so the next
        // test's SetUp finds none.
        DestroyGoodsWindows();
        db.Close();
        MainWindowTest::TearDown();
    }

    static void DestroyGoodsWindows()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<StockAlarmWindow *>(top) || qobject_cast<GoodsWindow *>(top))
                DestroyWindow(top);
        }
        // Delivers pending deferred deletes now, so windows queued for deletion are really gone
        // before the next scan or the next main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void AddGoods(const QString &name, const QString &quantity)
    {
        // Price and unit are fixed; an empty quantity is bound as given, which the first test uses
        // for a goods row without a stock figure.
        Exec(QStringLiteral(
                 "INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位) VALUES (?, '3', ?, '瓶')"),
             {name, quantity});
    }

    // Only visible alarm windows count; the first test expects exactly 1, which catches a second
    // window opened at start-up.
    static int OpenAlarmWindows()
    {
        int count = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<StockAlarmWindow *>(top) && top->isVisible())
                ++count;
        }
        return count;
    }
};

// Quantities 20, 5, 1 and empty give low goods for the check; with no permissions granted the
// alarm still opens, and no message box may appear.
TEST_F(StockAlarmStartup, opens_the_alarm_window_once_when_goods_are_low_and_the_prompt_is_on)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("20"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("5"));
    AddGoods(QStringLiteral("啤酒"), QStringLiteral("1"));
    AddGoods(QStringLiteral("果汁"), QString());
    // Whatever the account may do: the warning is for whoever is at the till.
    currentUser.permissions = QVector<QString>(permissionItemCount, QStringLiteral("0"));
    OpenMainWindow();

    EXPECT_EQ(OpenAlarmWindows(), 1);
    ASSERT_NE(FindOpenWindow<StockAlarmWindow>(), nullptr);
    // The start-up check leaves temp.htm in the run folder.
    EXPECT_TRUE(QFile::exists(run.File(QStringLiteral("temp.htm"))));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(StockAlarmStartup, stays_closed_with_the_prompt_off_or_no_goods_low)
{
    // Each case pairs the prompt setting with the quantity of the only goods row: 假 and an empty
    // prompt turn the alarm off, and 真 with 5.5 keeps it on with nothing low.
    const struct
    {
        const char *prompt;
        const char *quantity;
    } cases[] = {
        {"假", "1"},
        {"", "1"},
        {"真", "5.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.prompt) + " " + c.quantity);
        // Emptying the goods each round keeps an earlier round's row from raising the alarm.
        Exec(QStringLiteral("DELETE FROM 商品"));
        AddGoods(QStringLiteral("雪碧"), QString::fromUtf8(c.quantity));
        Exec(QStringLiteral("UPDATE 设置 SET 库存报警是否提示 = ? WHERE 编号 = 1"),
             {QString::fromUtf8(c.prompt)});
        OpenMainWindow();
        EXPECT_EQ(OpenAlarmWindows(), 0);
        // Drops this round's main window, so the next OpenMainWindow builds a new one and runs the
        // start-up check again.
        window.reset();
    }
}

TEST_F(StockAlarmStartup, menus_and_tool_bar_open_the_goods_and_stock_alarm_windows)
{
    OpenMainWindow();
    ASSERT_EQ(FindOpenWindow<StockAlarmWindow>(), nullptr);
    window->FormForTests()->库存报警菜单项->trigger();
    ASSERT_NE(FindOpenWindow<StockAlarmWindow>(), nullptr);
    // Shown, not only created.
    EXPECT_TRUE(FindOpenWindow<StockAlarmWindow>()->isVisible());

    window->FormForTests()->商品管理菜单项->trigger();
    GoodsWindow *goods = FindOpenWindow<GoodsWindow>();
    ASSERT_NE(goods, nullptr);
    EXPECT_TRUE(goods->isVisible());
    // The goods window is destroyed and its deletion delivered, so the tool-bar button below must
    // make a new one instead of finding the one the menu opened.
    DestroyWindow(goods);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FindOpenWindow<GoodsWindow>(), nullptr);
    window->FormForTests()->商品管理工具按钮->trigger();
    EXPECT_NE(FindOpenWindow<GoodsWindow>(), nullptr);
}

} // namespace
