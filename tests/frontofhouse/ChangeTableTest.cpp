/*
 * Tests moving a visit to another table through the change-table window, which the main window's
 * 换台 button opens. The fixture puts a timed-out visit on table 3, with a bill and two goods lines,
 * and selects it. OpenAndDrive queues a modal handler that drives the real window and closes it if
 * it is still open. Cases cover the vacant-only target list, the rows written on success, and
 * refusal for tables without a visit. They also cover rollback when any one update fails or the
 * rows change while the window is open.
 */
#include "ChangeTableFixture.h"

#include "frontofhouse/ChangeTableWindow.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QPointer>

namespace {

class ChangeTable : public TableFloorTest
{
protected:
    void SetUp() override
    {
        TableFloorTest::SetUp();
        // The main window must exist before Select, which refreshes its floor.
        OpenMainWindow();
        // Table 3 timed out since 09:00 with a deposit of 20 and a bill of 158.
        PutVisit(3, QStringLiteral("超时了"), serial, QStringLiteral("2024年05月06日09时00分00秒"),
                 QStringLiteral("20"), QStringLiteral("158"));
        Select(3);
        // Drops anything raised during setup, so each test counts only its own messages.
        dialogs.ClearMessages();
    }

    // Opens the window on the selected table and runs `driver` inside it; returns whether the
    // window opened.
    bool OpenAndDrive(std::function<void(ChangeTableWindow *)> driver)
    {
        bool opened = false;
        // The handler receives the dialog the button opens modally; showing it first lets
        // isVisible tell afterwards whether pressing the button closed it.
        dialogs.QueueModal([&](QDialog *dialog) {
            opened = true;
            auto *changeWindow = qobject_cast<ChangeTableWindow *>(dialog);
            EXPECT_NE(changeWindow, nullptr);
            QPointer<QDialog> alive(dialog);
            dialog->show();
            if (changeWindow)
                driver(changeWindow);
            // A window the driver left open is rejected here, so no test leaves a modal window
            // behind; the QPointer covers a window already destroyed by the driver.
            if (alive && alive->isVisible())
                alive->reject();
            return int(QDialog::Rejected);
        });
        window->FormForTests()->换台按钮->click();
        // The driver captures this frame: it must not outlive a window that never opened.
        dialogs.DropUnusedModals();
        // False means the button refused before any window appeared.
        return opened;
    }

    static QComboBox *Combo(ChangeTableWindow *w)
    {
        return w->findChild<QComboBox *>(QStringLiteral("换台_组合框"));
    }

    static QStringList Items(QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    static void Press(ChangeTableWindow *w)
    {
        w->findChild<QPushButton *>(QStringLiteral("换台_按钮"))->click();
    }

    // Serial of the visit the fixture puts on table 3; bill lookups go by it.
    const QString serial = QStringLiteral("2024050001");
};

TEST_F(ChangeTable, moves_a_timed_out_visit_to_the_chosen_vacant_table)
{
    // With 1 in use, 2 reserved, 4 stopped and 3 the source, only tables 5 to 12 are vacant, and
    // the combo must list exactly those in ascending order.
    SetStatus(1, QStringLiteral("使用中"));
    SetStatus(2, QStringLiteral("预留中"));
    SetStatus(4, QStringLiteral("停用中"));
    const QStringList goodsBefore = Dump(QStringLiteral("酒水账单"));
    const QString oldRowBefore = TableRow(3);

    bool destroyedInside = false;
    EXPECT_TRUE(OpenAndDrive([&](ChangeTableWindow *w) {
        QComboBox *combo = Combo(w);
        EXPECT_EQ(Items(combo), QStringList({"5", "6", "7", "8", "9", "10", "11", "12"}));
        EXPECT_EQ(combo->currentIndex(), 0);
        // Index 1 picks table 6, the row checked afterwards.
        combo->setCurrentIndex(1);
        QPointer<ChangeTableWindow> alive(w);
        Press(w);
        // On success the press must close the window before control returns to the driver.
        destroyedInside = !alive || !alive->isVisible();
    }));

    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastMessage().toStdString();
    EXPECT_TRUE(destroyedInside);
    EXPECT_EQ(FindOpenWindow<ChangeTableWindow>(), nullptr);
    EXPECT_EQ(window->findChild<ChangeTableWindow *>(), nullptr);
    // Every visit field moves to table 6 as stored, while row 6 keeps its own 编号 and its empty 座位.
    EXPECT_EQ(TableRow(6),
              QStringLiteral("超时了|2024050001|2024年05月06日09时00分00秒|20|158|6|"));
    // The old row keeps its 编号, 桌号 and 座位; only the visit is emptied.
    EXPECT_TRUE(oldRowBefore.startsWith(QStringLiteral("超时了|")));
    EXPECT_EQ(TableRow(3), QStringLiteral("虚席以待|||||3|"));
    // The bill follows the visit to table 6 with price and deposit unchanged; the goods lines
    // carry only the serial, so they stay as they were.
    EXPECT_EQ(Value(QStringLiteral("SELECT 桌号 || '|' || 价格 || '|' || 押金 FROM 账单 "
                                   "WHERE 流水编号 = ?"),
                    {serial}),
              QStringLiteral("6|158|20"));
    EXPECT_EQ(Dump(QStringLiteral("酒水账单")), goodsBefore);
    // The selection stays on the old table, which the panel shows as stored now: vacant.
    EXPECT_EQ(window->FormForTests()->标签1->text(), QStringLiteral("3"));
    EXPECT_EQ(window->FormForTests()->标签2->text(), QStringLiteral("虚席以待"));
    EXPECT_EQ(window->FormForTests()->流水->text(), QString());
    // The floor shows the move at once.
    EXPECT_EQ(FloorStatus(6), QStringLiteral("超时了"));
    EXPECT_EQ(FloorStatus(3), QStringLiteral("虚席以待"));
    // All 12 tables are still listed after the floor refresh.
    EXPECT_EQ(FloorNumbers().size(), 12);
}

TEST_F(ChangeTable, keeps_the_seats_of_both_rows)
{
    // Different seat counts on source and target show that 座位 stays with each row instead of
    // travelling with the visit.
    Exec(QStringLiteral("UPDATE 桌台 SET 座位 = 4 WHERE 桌号 = 3"));
    Exec(QStringLiteral("UPDATE 桌台 SET 座位 = 8 WHERE 桌号 = 1"));
    // Every other table is vacant here, so the default first entry, table 1, becomes the target.
    EXPECT_TRUE(OpenAndDrive([](ChangeTableWindow *w) { Press(w); }));
    EXPECT_EQ(TableRow(1),
              QStringLiteral("超时了|2024050001|2024年05月06日09时00分00秒|20|158|1|8"));
    EXPECT_EQ(TableRow(3), QStringLiteral("虚席以待|||||3|4"));
}

TEST_F(ChangeTable, fails_and_writes_nothing_without_a_vacant_table)
{
    // Every other table is stopped, leaving no vacant target.
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '停用中' WHERE 桌号 <> 3"));
    const QStringList before = DumpVisitTables();

    bool stayedOpen = false;
    EXPECT_TRUE(OpenAndDrive([&](ChangeTableWindow *w) {
        // An empty list has no current index; pressing must then fail with an error and keep the
        // window open.
        EXPECT_EQ(Combo(w)->count(), 0);
        EXPECT_EQ(Combo(w)->currentIndex(), -1);
        Press(w);
        stayedOpen = w->isVisible();
    }));

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("换台失败"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Error);
    EXPECT_TRUE(dialogs.Messages()[0].title.isEmpty());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(DumpVisitTables(), before);
    // The selection survives the failed move.
    EXPECT_FALSE(window->CurrentVisit().tableId.isEmpty());
}

// Each step failing on its own leaves the target, the bill and the old table as they were.
struct InjectedFailure
{
    const char *name;
    // With when, feeds RefuseUpdates: a trigger aborting updates of this table where the condition
    // holds; null means no trigger is made.
    const char *table;
    const char *when;
    std::function<bool(DatabaseConnection &)> meanwhile; // a change made while the window is open
};

void PrintTo(const InjectedFailure &failure, std::ostream *out)
{
    *out << failure.name;
}

class ChangeTableFailure : public ChangeTable, public ::testing::WithParamInterface<InjectedFailure>
{
};

TEST_P(ChangeTableFailure, leaves_all_three_rows_as_they_were)
{
    const InjectedFailure &failure = GetParam();
    // In the cases below each entry has either a refusing trigger or a meanwhile change, not both.
    if (failure.table)
        RefuseUpdates(QString::fromUtf8(failure.table), QString::fromUtf8(failure.when));
    const QStringList before = DumpVisitTables();

    QStringList afterChange;
    EXPECT_TRUE(OpenAndDrive([&](ChangeTableWindow *w) {
        // All other tables are vacant, so the combo starts on table 1, the row the triggers and
        // meanwhile changes aim at.
        EXPECT_EQ(Combo(w)->currentText(), QStringLiteral("1"));
        if (failure.meanwhile) {
            // Runs on the test's own connection while the window is open, after the window has
            // read the rows.
            EXPECT_TRUE(failure.meanwhile(db));
        }
        // Snapshot after any meanwhile change: the failed press must leave exactly this.
        afterChange = DumpVisitTables();
        Press(w);
    }));

    ASSERT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("换台失败")});
    EXPECT_EQ(DumpVisitTables(), afterChange);
    // Without a meanwhile change this snapshot equals the state before the window opened, so
    // nothing at all was written.
    if (!failure.meanwhile) {
        EXPECT_EQ(DumpVisitTables(), before);
    }
    EXPECT_FALSE(window->CurrentVisit().tableId.isEmpty());
}

// The trigger conditions pick the target row (OLD.桌号 = 1), every bill update ("1" always holds)
// and the source row (OLD.桌号 = 3); each meanwhile case changes one of the same three rows instead.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChangeTableFailure,
    ::testing::Values(InjectedFailure{"target_update_refused", "桌台", "OLD.桌号 = 1", {}},
                      InjectedFailure{"bill_update_refused", "账单", "1", {}},
                      InjectedFailure{"old_table_update_refused", "桌台", "OLD.桌号 = 3", {}},
                      InjectedFailure{"target_taken_meanwhile", nullptr, nullptr,
                                      [](DatabaseConnection &c) {
                                          // Table 1 becomes reserved, so the target is no longer
                                          // vacant when the button is pressed.
                                          return c.Execute(
                                              QStringLiteral("UPDATE 桌台 SET 状态 = '预留中' "
                                                             "WHERE 桌号 = 1"));
                                      }},
                      InjectedFailure{"old_table_cleared_meanwhile", nullptr, nullptr,
                                      [](DatabaseConnection &c) {
                                          // Table 3 is emptied, so it no longer holds the visit
                                          // being moved.
                                          return c.Execute(
                                              QStringLiteral("UPDATE 桌台 SET 状态 = '虚席以待', "
                                                             "流水编号 = '' WHERE 桌号 = 3"));
                                      }},
                      InjectedFailure{"bill_gone_meanwhile", nullptr, nullptr,
                                      [](DatabaseConnection &c) {
                                          // With no bill left to rewrite, the move must fail.
                                          return c.Execute(QStringLiteral("DELETE FROM 账单"));
                                      }}),
    [](const ::testing::TestParamInfo<InjectedFailure> &info) { return info.param.name; });

TEST_F(ChangeTable, closing_without_a_change_writes_nothing)
{
    const QStringList before = DumpVisitTables();
    // Closes through the window itself, not through its button.
    EXPECT_TRUE(OpenAndDrive([](ChangeTableWindow *w) { w->close(); }));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(DumpVisitTables(), before);
    EXPECT_EQ(window->findChild<ChangeTableWindow *>(), nullptr);
    EXPECT_FALSE(window->CurrentVisit().tableId.isEmpty());
}

TEST_F(ChangeTable, is_refused_for_tables_without_a_visit)
{
    // Each status the source table can have without a visit, with the information message it
    // should raise.
    const struct
    {
        const char *status;
        const char *message; // empty: nothing happens
    } cases[] = {
        {"虚席以待", "当前就是空台，无法换台"},
        {"停用中", "当前停用中，无法换台"},
        {"预留中", "当前预留中，无法换台"},
        {"打扫中", ""},
    };
    // Each case sets the status, then reselects so CurrentVisit is reread, and clears the messages
    // before pressing 换台.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        SetStatus(3, QString::fromUtf8(c.status));
        Select(3);
        dialogs.ClearMessages();
        EXPECT_FALSE(OpenAndDrive([](ChangeTableWindow *) {}));
        const QString message = QString::fromUtf8(c.message);
        // For 打扫中 the button does nothing at all: no window and no message.
        if (message.isEmpty()) {
            EXPECT_TRUE(dialogs.Messages().isEmpty());
        } else {
            ASSERT_EQ(dialogs.Messages().size(), 1);
            EXPECT_EQ(dialogs.Messages()[0].text, message);
            EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
            EXPECT_TRUE(dialogs.Messages()[0].title.isEmpty());
        }
    }
}

TEST_F(ChangeTable, does_not_move_the_same_visit_again_through_the_old_table)
{
    // The default target is table 1, the first vacant table.
    EXPECT_TRUE(OpenAndDrive([](ChangeTableWindow *w) { Press(w); }));
    ASSERT_EQ(Value(QStringLiteral("SELECT 桌号 FROM 账单")), QStringLiteral("1"));
    const QStringList before = DumpVisitTables();

    // The panel shows the old table again as it is stored now, vacant: nothing opens.
    EXPECT_EQ(window->CurrentVisit().tableNumber, QStringLiteral("3"));
    EXPECT_EQ(window->CurrentVisit().status, QStringLiteral("虚席以待"));
    EXPECT_FALSE(OpenAndDrive([](ChangeTableWindow *w) { Press(w); }));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("当前就是空台，无法换台")});
    EXPECT_EQ(DumpVisitTables(), before);

    // Selecting the table it moved to allows the next change.
    dialogs.ClearMessages();
    // Table 1 now holds the visit; table 2 comes first in its list, ahead of the now vacant table
    // 3.
    Select(1);
    EXPECT_TRUE(OpenAndDrive([](ChangeTableWindow *w) { Press(w); }));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(Value(QStringLiteral("SELECT 桌号 FROM 账单")), QStringLiteral("2"));
    EXPECT_EQ(TableRow(1), QStringLiteral("虚席以待|||||1|"));
    EXPECT_TRUE(TableRow(2).startsWith(QStringLiteral("超时了|2024050001|")));

    // A window opened on the visit writes nothing once its table no longer holds it.
    Select(2);
    QStringList stale;
    EXPECT_TRUE(OpenAndDrive([&](ChangeTableWindow *w) {
        // Changing the serial on table 2 while the window is open means the row no longer holds
        // the visit the window was opened on.
        Exec(QStringLiteral("UPDATE 桌台 SET 流水编号 = '2024050009' WHERE 桌号 = 2"));
        stale = DumpVisitTables();
        Press(w);
    }));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("换台失败")});
    // Only the test's own change remains.
    EXPECT_EQ(DumpVisitTables(), stale);
}

} // namespace
