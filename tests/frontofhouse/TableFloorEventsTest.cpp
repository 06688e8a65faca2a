/*
 * Exercises the main window's floor events on the TableFloor fixture. These are the monitoring
 * tick, which updates the clock label each second and rebuilds the floor at second 00, the refresh
 * button, and double clicks on disabled, reserved and in-use tables. It also covers the
 * right-click table menu and a refresh that must not start again from inside its own
 * connection-failure message. Each test moves the frozen clock by assigning now before calling
 * MonitorTimerTick.
 */
#include "TableFloorFixture.h"

#include "data/Settings.h"
#include "frontofhouse/OpenTableWindow.h"
#include "frontofhouse/PurchaseWindow.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

QPoint CentreOf(QListWidget *list, QListWidgetItem *item)
{
    // In viewport coordinates, as visualItemRect gives them, which is where the mouse events are
    // sent.
    return list->visualItemRect(item).center();
}

} // namespace

TEST_F(TableFloor, the_clock_ticks_every_second_and_refreshes_at_second_00)
{
    OpenMainWindow();
    // Set after the window opened, so only the rebuild at second 00 can show table 4 as picture 3.
    SetTable(4, TableReserved);
    now = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0));
    window->MonitorTimerTick();
    EXPECT_EQ(window->FormForTests()->当前时间标签->text(),
              QStringLiteral("2024年03月05日09时07分00秒"));
    EXPECT_EQ(Picture(4), 3);
    EXPECT_EQ(SeatList()->topLevelItem(3)->text(2), TableReserved);

    // Disabled at second 00, after that tick's rebuild; the 59 ticks at seconds 1 to 59 must not
    // show it, so its picture stays 0.
    SetTable(6, TableDisabled);
    for (int second = 1; second <= 59; ++second) {
        now = QDateTime(QDate(2024, 3, 5), QTime(9, 7, second));
        window->MonitorTimerTick();
    }
    EXPECT_EQ(window->FormForTests()->当前时间标签->text(),
              QStringLiteral("2024年03月05日09时07分59秒"));
    EXPECT_EQ(Picture(6), 0);

    now = QDateTime(QDate(2024, 3, 5), QTime(9, 8, 0));
    // The next second 00 rebuilds the floor and the disabled table gets picture 4.
    window->MonitorTimerTick();
    EXPECT_EQ(Picture(6), 4);
}

// A sale rebuilds the floor at once too: CheckoutFromFloor.
TEST_F(TableFloor, the_refresh_button_rebuilds_the_floor)
{
    OpenMainWindow();
    // In use for 60 seconds; the click alone must rebuild the floor and give picture 1.
    SetTable(2, TableInUse, StartedAgo(60));
    QTest::mouseClick(window->FormForTests()->刷新按钮, Qt::LeftButton);
    EXPECT_EQ(Picture(2), 1);
}

TEST_F(TableFloor, double_click_on_a_disabled_table_only_tells_the_cashier)
{
    SetTable(6, TableDisabled);
    OpenMainWindow();
    QCoreApplication::processEvents(); // lays the pictures out
    QListWidgetItem *table6 = TableItem(6);

    // A widget double click in QTest is the second click only.
    QTest::mouseClick(TableList()->viewport(), Qt::LeftButton, {}, CentreOf(TableList(), table6));
    // The first click selects table 6, which the 标签1 check below confirms.
    QTest::mouseDClick(TableList()->viewport(), Qt::LeftButton, {}, CentreOf(TableList(), table6));

    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("6"));
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("桌子停用中请改变当前状态在尝试"));
    EXPECT_EQ(dialogs.Messages()[0].style, 64);
    // A disabled table gets no open-table window.
    EXPECT_EQ(OpenTableWindow::Instance(), nullptr);
}

TEST_F(TableFloor, double_click_on_a_reserved_table_opens_it_for_guests)
{
    SetTable(4, TableReserved);
    OpenMainWindow();
    SelectTableOnFloor(4);

    // Called directly, as the list's double-click handler would be.
    window->TableListDoubleClicked();

    OpenTableWindow *openTable = OpenTableWindow::Instance();
    ASSERT_NE(openTable, nullptr);
    EXPECT_EQ(openTable->HandOver().tableNumber, QStringLiteral("4"));
    // The open-table window gets the table id of the current visit.
    EXPECT_EQ(openTable->TableId(), window->CurrentVisit().tableId);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    openTable->close();
}

TEST_F(TableFloor, double_click_on_a_table_in_use_hands_its_total_and_serial_over)
{
    SetTable(5, TableInUse, StartedAgo(600), QStringLiteral("2024030003"));
    AddBill(QStringLiteral("2024030003"), QStringLiteral("99"));
    OpenMainWindow();
    SelectTableOnFloor(5);

    window->TableListDoubleClicked();

    // A QPointer becomes null if the window is deleted meanwhile, so the checks below never touch
    // a deleted window.
    QPointer<PurchaseWindow> purchase = FindOpenWindow<PurchaseWindow>();
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->TableNumber(), QStringLiteral("5"));
    EXPECT_EQ(purchase->findChild<QLabel *>(QStringLiteral("传递消费"))->text(),
              QStringLiteral("99"));
    // The ticket built with the current settings carries the visit's serial.
    EXPECT_TRUE(purchase->PurchaseTicket(Settings()).contains(QStringLiteral("编号：2024030003")));
    // An in-use table opens the purchase window, not the open-table window.
    EXPECT_EQ(OpenTableWindow::Instance(), nullptr);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    purchase->close();
}

TEST_F(TableFloor, right_click_selects_the_table_under_the_mouse_and_opens_the_table_menu)
{
    OpenMainWindow();
    QCoreApplication::processEvents();
    const QPoint at = CentreOf(TableList(), TableItem(3));

    // Sent straight to the viewport, with the local point and the same point in global
    // coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, TableList()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(TableList()->viewport(), &event);

    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("3"));
    EXPECT_EQ(TableList()->currentItem(), TableItem(3));
    // Seat row 2 is table 3.
    EXPECT_EQ(window->CurrentVisit().tableId, SeatList()->topLevelItem(2)->text(0));
    EXPECT_TRUE(window->FormForTests()->清台菜单->isVisible());
    // Hides the menu so it does not stay open past the test.
    window->FormForTests()->清台菜单->hide();
}

TEST_F(TableFloor, a_refresh_does_not_start_again_while_its_connection_message_waits)
{
    OpenMainWindow();
    configuration.databasePassword = QStringLiteral("wrong-password1"); // the file refuses it
    QStringList messages;
    // The message box lets the clock tick meanwhile: a tick at second 00 arrives.
    SetDialogResponder({[&](const QString &text, int, const QString &) {
                            messages.append(text);
                            if (messages.size() == 1) {
                                now = QDateTime(QDate(2024, 3, 5), QTime(12, 1, 0));
                                window->MonitorTimerTick();
                            }
                            return 0;
                        },
                        {},
                        {}});

    window->RefreshFloor();

    SetDialogResponder({});
    // Only one message: the tick at second 00 that arrived while the box waited did not start a
    // second refresh.
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据库连接失败")});
}
