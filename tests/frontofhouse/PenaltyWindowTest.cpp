/*
 * Tests the penalty window, which charges a table in use an entered amount against its total and
 * then closes out the table. Each test puts table 3 in use with a total of 158, opens the window
 * from the menu, types into 编辑框1, clicks 按钮1, and then reads the bill row, the table row and the
 * messages. The tests also check the cases that must not charge: refused table statuses, a failed
 * bill update and a table cleared in the meantime. One test checks that the window acts on its own
 * table after another table has been selected.
 */
#include "TableClearingFixture.h"

#include "frontofhouse/PenaltyWindow.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class PenaltyWindowTest : public TableClearingTest
{
protected:
    // Table 3 in use with a total of 158, selected, and its penalty window open.
    PenaltyWindow *OpenForTableThree()
    {
        // The table is put in use before the window opens, so the floor shows it.
        PutTableThreeInUse();
        OpenMainWindow();
        Select(3);
        window->FormForTests()->罚金菜单项->trigger();
        return FindOpenWindow<PenaltyWindow>();
    }

    void Confirm(PenaltyWindow *penalty, const QString &amount)
    {
        penalty->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(amount);
        QTest::mouseClick(penalty->findChild<QPushButton *>(QStringLiteral("按钮1")),
                          Qt::LeftButton);
    }
};

TEST_F(PenaltyWindowTest, charges_the_amount_entered_against_the_total)
{
    // An amount of 5 against 158 leaves the bill at "153|", while an empty amount leaves it at
    // "158|".
    for (const auto &[amount, billAfter] : {std::pair{QStringLiteral("5"), QStringLiteral("153|")},
                                            std::pair{QString(), QStringLiteral("158|")}}) {
        SCOPED_TRACE(amount.toStdString());
        // Bills are deleted each round, so BillRow reads only this round's row.
        Exec(QStringLiteral("DELETE FROM 账单"));
        PenaltyWindow *penalty = OpenForTableThree();
        ASSERT_NE(penalty, nullptr);
        EXPECT_TRUE(penalty->isVisible());
        EXPECT_FALSE(penalty->isModal());

        Confirm(penalty, amount);

        ASSERT_EQ(dialogs.Messages().size(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("罚金扣除成功，结账已完成"));
        EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
        EXPECT_EQ(BillRow(), billAfter);
        EXPECT_EQ(TableRow(3), vacantRow);
        EXPECT_EQ(PanelVisit(), QStringList(6, QString()));
        EXPECT_EQ(FindOpenWindow<PenaltyWindow>(), nullptr);
        dialogs.ClearMessages();
        // The window is destroyed and deferred deletes are flushed, so the next round opens a
        // fresh main window.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PenaltyWindowTest, is_refused_for_vacant_disabled_and_reserved_tables)
{
    SetStatus(4, QStringLiteral("停用中"));
    SetStatus(5, QStringLiteral("预留中"));
    SetStatus(6, QStringLiteral("维修中"));
    OpenMainWindow();
    // Four selections give three messages: table 6, under repair, raises none and still opens no
    // window.
    for (int number : {2, 4, 5, 6}) {
        Select(number);
        window->FormForTests()->罚金菜单项->trigger();
    }
    EXPECT_EQ(dialogs.MessageTexts(),
              (QStringList{QStringLiteral("当前就是空台，无法罚金输入"),
                           QStringLiteral("当前停用中，无法罚金输入"),
                           QStringLiteral("当前预留中，无法罚金输入")}));
    EXPECT_EQ(FindOpenWindow<PenaltyWindow>(), nullptr);
}

TEST_F(PenaltyWindowTest, left_open_across_a_refresh_and_another_selection_closes_its_own_table)
{
    PutVisit(5, QStringLiteral("使用中"), QStringLiteral("2024050002"),
             QStringLiteral("2024年05月06日12时10分00秒"), QStringLiteral("10"),
             QStringLiteral("90"));
    PenaltyWindow *penalty = OpenForTableThree();
    ASSERT_NE(penalty, nullptr);
    window->RefreshFloor();
    Select(5);

    Confirm(penalty, QStringLiteral("5"));

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("罚金扣除成功，结账已完成")});
    EXPECT_EQ(BillRow(), QStringLiteral("153|"));
    EXPECT_EQ(TableRow(3), vacantRow);
    EXPECT_EQ(Status(5), QStringLiteral("使用中"));
    EXPECT_EQ(BillRow(QStringLiteral("2024050002")), QStringLiteral("90|10"));
    // The panel goes on showing table 5.
    EXPECT_EQ(window->FormForTests()->流水->text(), QStringLiteral("2024050002"));
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("90"));
}

TEST_F(PenaltyWindowTest, a_failed_bill_statement_changes_nothing_and_keeps_the_window)
{
    PenaltyWindow *penalty = OpenForTableThree();
    ASSERT_NE(penalty, nullptr);
    const QString tableBefore = TableRow(3);
    // With the bill update refused, the table row and the bill "158|20" stay as they were, and the
    // window stays open.
    RefuseUpdatesOf(QStringLiteral("账单"));

    Confirm(penalty, QStringLiteral("5"));

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("罚金扣除失败"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Error);
    EXPECT_EQ(TableRow(3), tableBefore);
    EXPECT_EQ(BillRow(), QStringLiteral("158|20"));
    EXPECT_EQ(FindOpenWindow<PenaltyWindow>(), penalty);
}

TEST_F(PenaltyWindowTest, confirms_nothing_once_the_table_has_been_cleared_meanwhile)
{
    PenaltyWindow *penalty = OpenForTableThree();
    ASSERT_NE(penalty, nullptr);
    // Clearing the table leaves the bill at "138|"; the later confirm finds the table vacant and
    // refuses.
    window->FormForTests()->清台菜单项->trigger();
    ASSERT_EQ(BillRow(), QStringLiteral("138|"));
    dialogs.ClearMessages();

    Confirm(penalty, QStringLiteral("5"));

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("当前就是空台，无法罚金输入")});
    EXPECT_EQ(BillRow(), QStringLiteral("138|"));
    EXPECT_EQ(FindOpenWindow<PenaltyWindow>(), nullptr);
}

} // namespace
