/*
 * Checks what the main window's panel shows when a table is picked on the floor. It also covers
 * how the selection and the panel behave across refreshes, a focus change, picking the same table
 * again and a failed database open. The TableFloorSelection fixture stores table 5 in use with one
 * bill, two goods lines and a goods line of another serial, then opens the window. One test on the
 * plain fixture checks that both lists follow the stored key order.
 */
#include "TableFloorFixture.h"

#include "data/Settings.h"
#include "sales/PosTicket.h"

#include <QFocusEvent>

namespace {

// Serial of table 5's visit in the fixture.
const QString serial5 = QStringLiteral("2024030007");

} // namespace

class TableFloorSelection : public TableFloor
{
protected:
    // Table 5 in use for 125 minutes (the limit is 3 hours) with one bill and two goods lines;
    // table 2 vacant.
    void SetUp() override
    {
        TableFloor::SetUp();
        SetSetting(QStringLiteral("设置限时"), QStringLiteral("3"));
        // 125 minutes of a 3-hour limit: in use, not yet timed out.
        SetTable(5, TableInUse, StartedAgo(125 * 60), serial5, QStringLiteral("30"));
        AddBill(serial5, QStringLiteral("158"), QStringLiteral("30"));
        AddGoods(serial5, QStringLiteral("啤酒"));
        AddGoods(serial5, QStringLiteral("可乐"));
        // A goods line of another serial, which must never show on table 5's panel.
        AddGoods(QStringLiteral("2024030008"), QStringLiteral("别桌的酒"));
        OpenMainWindow();
    }
};

TEST_F(TableFloorSelection, the_window_opens_on_the_first_table)
{
    // The window opens with table 1 current.
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("1"));
    EXPECT_EQ(window->FormForTests()->标签2->text(), TableVacant);
    EXPECT_EQ(window->CurrentVisit().tableId, QStringLiteral("1"));
    EXPECT_EQ(window->CurrentVisit().status, TableVacant);
    // The new database holds 12 tables.
    EXPECT_EQ(TableList()->count(), 12);
    EXPECT_EQ(SeatList()->topLevelItemCount(), 12);
}

TEST_F(TableFloorSelection, a_table_in_use_shows_its_visit_bill_and_goods)
{
    SelectTableOnFloor(5);

    // Selecting in the visible list makes the same index current in the hidden seat list: 4 for
    // table 5.
    EXPECT_EQ(SeatList()->currentItem(), SeatList()->topLevelItem(4));
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("5"));
    EXPECT_EQ(window->FormForTests()->标签2->text(), TableInUse);
    EXPECT_EQ(window->FormForTests()->开始时间->text(), StartedAgo(125 * 60));
    EXPECT_EQ(window->FormForTests()->流水->text(), serial5);
    EXPECT_EQ(window->FormForTests()->流水编号->text(), serial5);
    EXPECT_EQ(window->FormForTests()->押金->text(), QStringLiteral("30"));
    // 125 minutes is 2 hours with 5 minutes left over.
    EXPECT_EQ(window->FormForTests()->已用时标签->text(), QStringLiteral("2小时5分钟"));
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("158"));
    EXPECT_EQ(Column(BillRowList(), 1), QStringList{"3"});
    // Only this serial's goods, in insert order; the other serial's line is left out.
    EXPECT_EQ(Column(GoodsList(), 1), QStringList({"啤酒", "可乐"}));
    // Price 6 and the unit, as AddGoods stores them.
    EXPECT_EQ(GoodsList()->topLevelItem(0)->text(2), QStringLiteral("6"));
    EXPECT_EQ(GoodsList()->topLevelItem(0)->text(4), QStringLiteral("瓶"));
    EXPECT_FALSE(GoodsList()->topLevelItem(0)->icon(1).isNull());
    EXPECT_EQ(window->CurrentVisit().tableId, SeatList()->topLevelItem(4)->text(0));
    // The visit's bill id is the first bill row's id.
    EXPECT_EQ(window->CurrentVisit().billId, BillRowList()->topLevelItem(0)->text(0));
}

TEST_F(TableFloorSelection, the_reprint_ticket_is_the_visit_the_panel_shows)
{
    SelectTableOnFloor(5);

    // Built from the visit the panel holds and the current settings.
    const QString ticket = PosTicketText(window->CurrentVisit(), Settings());
    const QTreeWidgetItem *beer = GoodsList()->topLevelItem(0);
    // Each piece must appear whole, with the CRLF endings and spacing given; the goods piece uses
    // columns 3 and 2 of the first goods row.
    for (const QString &line :
         QStringList{QStringLiteral("\r\n  编号：") + serial5 + QStringLiteral("\r\n  日期：")
                         + StartedAgo(125 * 60) + QStringLiteral("\r\n"),
                     QStringLiteral("\r\n  桌号：  5 号 押金：  30元\r\n"),
                     QStringLiteral("\r\n  啤酒     ") + beer->text(3) + QStringLiteral("      ")
                         + beer->text(2) + QStringLiteral("\r\n  可乐     "),
                     QStringLiteral("\r\n  合    计：158\r\n")})
        EXPECT_TRUE(ticket.contains(line)) << ticket.toStdString();
}

TEST_F(TableFloorSelection, a_vacant_table_empties_the_elapsed_time_bill_and_goods)
{
    // Selecting table 5 first fills the panel, so the checks prove that selecting table 2 empties
    // it.
    SelectTableOnFloor(5);
    SelectTableOnFloor(2);

    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("2"));
    EXPECT_EQ(window->FormForTests()->已用时标签->text(), QString());
    EXPECT_EQ(BillRowList()->topLevelItemCount(), 0);
    EXPECT_EQ(GoodsList()->topLevelItemCount(), 0);
    EXPECT_EQ(window->CurrentVisit().billId, QString());
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QString());
}

TEST_F(TableFloorSelection, selection_survives_a_minute_refresh_and_the_panel_reads_it_again)
{
    SelectTableOnFloor(5);
    const SelectedVisit before = window->CurrentVisit();
    ASSERT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("158"));
    SetTable(5, TableReserved); // changed at another till meanwhile

    window->RefreshFloor();

    EXPECT_EQ(TableList()->count(), 12);
    // A reserved table shows picture 3.
    EXPECT_EQ(Picture(5), 3);
    // Row 4, table 5, stays current; the panel reads the stored reserved status, so the total, the
    // elapsed time, the goods and the bill id are emptied while the table id stays.
    EXPECT_EQ(TableList()->currentRow(), 4);
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("5"));
    EXPECT_EQ(window->FormForTests()->标签2->text(), TableReserved);
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QString());
    EXPECT_EQ(window->FormForTests()->已用时标签->text(), QString());
    EXPECT_EQ(GoodsList()->topLevelItemCount(), 0);
    EXPECT_EQ(window->CurrentVisit().tableId, before.tableId);
    EXPECT_EQ(window->CurrentVisit().billId, QString());
    EXPECT_EQ(window->CurrentVisit().status, TableReserved);
}

TEST_F(TableFloorSelection, a_refresh_that_cannot_read_the_floor_keeps_the_panel_and_selection)
{
    SelectTableOnFloor(5);
    const SelectedVisit before = window->CurrentVisit();
    const QString password = configuration.databasePassword;
    configuration.databasePassword = QStringLiteral("wrong-password1"); // the file refuses it

    window->RefreshFloor();

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("数据库连接失败")});
    // The failed open leaves the table list empty, but the panel and CurrentVisit keep the last
    // visit.
    EXPECT_EQ(TableList()->count(), 0);
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("5"));
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("158"));
    EXPECT_EQ(window->CurrentVisit(), before);

    // Once the file opens again the next refresh shows the same table.
    configuration.databasePassword = password;
    window->RefreshFloor();
    // The selection outlives the failed refresh: row 4 is current again with the total shown.
    EXPECT_EQ(TableList()->currentRow(), 4);
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("158"));
}

TEST_F(TableFloorSelection, focus_coming_back_after_a_refresh_selects_no_other_table)
{
    SelectTableOnFloor(5);
    window->RefreshFloor();

    // As when a dialog closes and the window gets the focus back.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // Sent straight to the list, with the reason a returning window gives.
    QCoreApplication::sendEvent(TableList(), &focusIn);

    EXPECT_EQ(TableList()->currentRow(), 4);
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("5"));
    EXPECT_EQ(window->CurrentVisit().tableId, SeatList()->topLevelItem(4)->text(0));
}

TEST_F(TableFloorSelection, selecting_the_same_table_again_reloads_its_goods)
{
    SelectTableOnFloor(5);
    AddGoods(serial5, QStringLiteral("果汁"));

    // Table 5 is already current, so the reload here does not come from a change of row.
    window->SelectTable();

    EXPECT_EQ(Column(GoodsList(), 1), QStringList({"啤酒", "可乐", "果汁"}));
}

TEST_F(TableFloor, both_lists_follow_the_key_order_of_the_tables)
{
    // Goes through db directly with ASSERT_TRUE, so a failed statement stops the test.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM 桌台")));
    for (int number : {9, 2, 5})
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 桌台 (桌号) VALUES (?)"), {number}));
    OpenMainWindow();

    QStringList captions;
    for (int row = 0; row < TableList()->count(); ++row)
        captions.append(TableList()->item(row)->text());
    // Insert order 9, 2, 5, not numeric order, in both lists.
    EXPECT_EQ(captions, QStringList({"9", "2", "5"}));
    EXPECT_EQ(Column(SeatList(), 1), QStringList({"9", "2", "5"}));

    // Row 1 is table 2.
    TableList()->setCurrentRow(1);
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("2"));
    EXPECT_EQ(window->CurrentVisit().tableId, SeatList()->topLevelItem(1)->text(0));
}

TEST_F(TableFloorSelection, a_refresh_rewrites_only_the_panel_rows_that_changed)
{
    SelectTableOnFloor(5);
    // A mark on the shown rows survives only where the rows are kept.
    const auto mark = [](QTreeWidget *list) {
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            list->topLevelItem(row)->setData(0, Qt::UserRole, QStringLiteral("kept"));
    };
    // Checks only the first row, and is false for an empty list.
    const auto kept = [](QTreeWidget *list) {
        return list->topLevelItemCount() > 0
            && list->topLevelItem(0)->data(0, Qt::UserRole).toString() == QStringLiteral("kept");
    };
    mark(BillRowList());
    mark(GoodsList());

    window->RefreshFloor();

    // Nothing changed: the same rows stay, the first bill still the chosen one.
    EXPECT_TRUE(kept(BillRowList()));
    EXPECT_TRUE(kept(GoodsList()));
    // The first bill row stays current.
    EXPECT_EQ(BillRowList()->currentItem(), BillRowList()->topLevelItem(0));
    EXPECT_EQ(window->CurrentVisit().billId, BillRowList()->topLevelItem(0)->text(0));
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("158"));

    // A goods line written at another till shows at the next refresh.
    AddGoods(serial5, QStringLiteral("果汁"));
    window->RefreshFloor();
    EXPECT_EQ(Column(GoodsList(), 1), QStringList({"啤酒", "可乐", "果汁"}));
    // The goods rows were rebuilt because a line was added; the bill rows were kept because the
    // bill did not change.
    EXPECT_FALSE(kept(GoodsList()));
    EXPECT_TRUE(kept(BillRowList()));
    // The visit's goods lines follow the list: 3 after the added line.
    EXPECT_EQ(window->CurrentVisit().goodsLines.size(), 3);
}
