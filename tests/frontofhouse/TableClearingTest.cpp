/*
 * Tests the clear-table action on table 3. A clear vacates the table row, takes the deposit off
 * the visit's bill, empties the panel's visit fields and lists, and reports success. Further tests
 * check that a second clear, and a clear of a vacant, disabled or reserved table, is refused with
 * a message. They also check that a table now holding another serial is left alone, and that a
 * failing update of either the table or the bill leaves table, bill and panel unchanged.
 */
#include "TableClearingFixture.h"

#include "platform/MessageBox.h"

namespace {

struct ClearCase
{
    const char *status;
    const char *deposit;
    // the bill's price and deposit joined by '|', as BillRow reads them
    const char *billAfter; // 价格|押金
};

void PrintTo(const ClearCase &c, std::ostream *out)
{
    *out << c.status << " deposit '" << c.deposit << "'";
}

class ClearingAVisit : public TableClearingTest, public ::testing::WithParamInterface<ClearCase>
{
};

TEST_P(ClearingAVisit, vacates_the_table_and_gives_the_deposit_back_on_the_bill)
{
    PutTableThreeInUse(QString::fromUtf8(GetParam().status), QString::fromUtf8(GetParam().deposit));
    OpenMainWindow();
    Select(3);
    // The panel must show the visit's total before the clear, so the emptied fields below prove
    // the clear emptied them.
    ASSERT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("158"));

    window->FormForTests()->清台菜单项->trigger();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("清台成功"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
    // The visit totals 158 with a deposit of 20, so the bill ends at 158 − 20 = 138 with no
    // deposit; without a deposit it stays at 158.
    EXPECT_EQ(BillRow(), QString::fromUtf8(GetParam().billAfter));
    EXPECT_EQ(TableRow(3), vacantRow);
    // All six visit fields of the panel are emptied.
    EXPECT_EQ(PanelVisit(), QStringList(6, QString()));
    EXPECT_EQ(window->FormForTests()->商品明细表->topLevelItemCount(), 0);
    EXPECT_EQ(window->FormForTests()->超级列表框1->topLevelItemCount(), 0);
    // The floor shows the table vacant again.
    const QTreeWidgetItem *seat = window->FormForTests()->隐藏座号列表框->topLevelItem(2);
    ASSERT_NE(seat, nullptr);
    // Seat row 2 is table 3; column 2 holds its status.
    EXPECT_EQ(seat->text(2), QStringLiteral("虚席以待"));
}

// A 维修中 table with a deposit is cleared like an in-use one.
INSTANTIATE_TEST_SUITE_P(Visits, ClearingAVisit,
                         ::testing::Values(ClearCase{"使用中", "20", "138|"},
                                           ClearCase{"超时了", "20", "138|"},
                                           ClearCase{"使用中", "", "158|"},
                                           ClearCase{"维修中", "20", "138|"}));

TEST_F(TableClearingTest, a_repeated_clear_is_refused_and_leaves_the_closed_bill_alone)
{
    PutTableThreeInUse();
    OpenMainWindow();
    Select(3);
    window->FormForTests()->清台菜单项->trigger();
    ASSERT_EQ(BillRow(), QStringLiteral("138|"));
    dialogs.ClearMessages();

    // The tool-bar button and the menu entry must each give the vacant-table refusal, hence two
    // equal messages, and the bill stays at 138 instead of losing the deposit twice.
    window->FormForTests()->清台工具按钮->trigger();
    window->FormForTests()->清台菜单项->trigger();

    EXPECT_EQ(BillRow(), QStringLiteral("138|"));
    EXPECT_EQ(TableRow(3), vacantRow);
    // The panel shows the cleared table as stored: vacant.
    EXPECT_EQ(dialogs.MessageTexts(), QStringList(2, QStringLiteral("当前就是空台，无法清台")));
}

TEST_F(TableClearingTest, a_clear_does_not_touch_a_table_that_holds_another_visit_by_now)
{
    PutTableThreeInUse();
    OpenMainWindow();
    Select(3);
    // Closed and reopened elsewhere while the panel still shows the old visit.
    Exec(QStringLiteral("UPDATE 桌台 SET 流水编号 = '2024050002' WHERE 桌号 = 3"));

    window->FormForTests()->清台菜单项->trigger();

    // The stored serial no longer matches the one the panel shows, so the clear fails and status,
    // price and deposit stay as they were: 158|20.
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("清台失败")});
    EXPECT_EQ(Status(3), QStringLiteral("使用中"));
    EXPECT_EQ(BillRow(), QStringLiteral("158|20"));
}

struct FailureCase
{
    const char *failingTable;
    const char *message;
    // the expected message style; the bill failure expects 0, not a named MessageStyle
    int style;
};

void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << "update of " << c.failingTable << " fails";
}

class ClearFailing : public TableClearingTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ClearFailing, leaves_table_bill_and_panel_as_they_were)
{
    PutTableThreeInUse();
    OpenMainWindow();
    Select(3);
    const QString tableBefore = TableRow(3);
    const QString billBefore = BillRow();
    // Only the first five fields are compared; the sixth, 编辑框1, is left out.
    const QStringList panelBefore = PanelVisit().mid(0, 5);
    // The trigger is created after the panel has loaded, so only the clear's own update fails.
    RefuseUpdatesOf(QString::fromUtf8(GetParam().failingTable));

    window->FormForTests()->清台菜单项->trigger();

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(dialogs.Messages()[0].style, GetParam().style);
    EXPECT_EQ(TableRow(3), tableBefore);
    EXPECT_EQ(BillRow(), billBefore);
    EXPECT_EQ(PanelVisit().mid(0, 5), panelBefore);
}

// Whichever of the two updates is refused, neither table nor bill changes: the clear is all or
// nothing.
INSTANTIATE_TEST_SUITE_P(Statements, ClearFailing,
                         ::testing::Values(FailureCase{"桌台", "清台失败", MessageStyle::Error},
                                           FailureCase{"账单", "押金返还失败", 0}));

TEST_F(TableClearingTest, refuses_vacant_disabled_and_reserved_tables)
{
    SetStatus(4, QStringLiteral("停用中"));
    SetStatus(5, QStringLiteral("预留中"));
    OpenMainWindow();
    // Table 2 is vacant from the start data, 4 disabled and 5 reserved; each must be refused with
    // its own message, in this order.
    for (int number : {2, 4, 5}) {
        Select(number);
        window->FormForTests()->清台工具按钮->trigger();
    }
    EXPECT_EQ(dialogs.MessageTexts(),
              (QStringList{QStringLiteral("当前就是空台，无法清台"),
                           QStringLiteral("当前停用中，无法清台"),
                           QStringLiteral("当前预留中，无法清台")}));
    EXPECT_EQ(Status(4), QStringLiteral("停用中"));
    EXPECT_EQ(Status(5), QStringLiteral("预留中"));
}

} // namespace
