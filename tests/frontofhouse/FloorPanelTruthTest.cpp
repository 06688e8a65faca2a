/*
 * Checks that the main window's panel for the selected table shows what the database holds after
 * each kind of write. The writes are a payment through the open-table and checkout windows, a
 * clear, status changes, a move to another table, and the minute timer after changes made directly
 * in the database. SetUp puts a visit on table 3 and selects it. The clock is read through a
 * lambda over the fixture's clock member, so a test advances time by assigning to clock before
 * calling MonitorTimerTick.
 */
#include "ChangeTableFixture.h"

#include "frontofhouse/ChangeTableWindow.h"
#include "frontofhouse/CheckoutWindow.h"
#include "frontofhouse/OpenTableWindow.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"
#include "platform/Windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The selected table's panel after each kind of write: it shows what is stored now.
class FloorPanelTruth : public TableFloorTest
{
protected:
    void SetUp() override
    {
        TableFloorTest::SetUp();
        // The lambda captures this, so later assignments to clock are seen on the next read.
        SetClockForTests([this] { return clock; });
        OpenMainWindow();
        // Table 3 in use since 12:00 with a deposit of 20, a bill of 158 and two goods lines.
        PutVisit(3, QStringLiteral("使用中"), serial, QStringLiteral("2024年05月06日12时00分00秒"),
                 QStringLiteral("20"), QStringLiteral("158"));
        Select(3);
        // Cleared so that messages raised while setting up do not count in the tests.
        dialogs.ClearMessages();
    }

    // 标签1, 标签2, 流水, 合计金额, 已用时, and the goods lines shown.
    QString Panel() const
    {
        // The fields are joined with '|'. A vacant table reads "3|虚席以待||||0": the status, four
        // empty fields and no goods lines.
        const Ui::MainWindow &ui = *window->FormForTests();
        return QStringList{
            ui.标签1->text(),      ui.标签2->text(),
            ui.流水->text(),       ui.合计金额->text(),
            ui.已用时标签->text(), QString::number(ui.商品明细表->topLevelItemCount())}
            .join(QLatin1Char('|'));
    }

    QString SelectedFloorEntry() const
    {
        const QListWidgetItem *item = window->FormForTests()->房间列表框1->currentItem();
        // Empty when the floor list has no current item.
        return item ? item->text() : QString();
    }

    const QString serial = QStringLiteral("2024050001");
    // 30 minutes and 15 seconds after the visit's 12:00 start, so the panel reads 0小时30分钟.
    QDateTime clock{QDate(2024, 5, 6), QTime(12, 30, 15)};
};

TEST_F(FloorPanelTruth, after_a_payment_the_panel_shows_the_table_in_use)
{
    // The ticket is printed to a PDF file instead of a printer. The setting is reset after the
    // payment.
    SetTextPrinterPdfFile(run.File(QStringLiteral("ticket.pdf")));
    Exec(QStringLiteral("UPDATE 设置 SET 成人 = '38', 儿童 = '18', 押金 = '10'"));
    Select(5);
    ASSERT_EQ(Panel(), QStringLiteral("5|虚席以待||||0"));
    window->TableListDoubleClicked();
    OpenTableWindow *openTable = OpenTableWindow::Instance();
    ASSERT_NE(openTable, nullptr);
    openTable->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(QStringLiteral("2"));
    openTable->findChild<QPushButton *>(QStringLiteral("开台结算_按钮"))->click();
    CheckoutWindow *checkout = CheckoutWindow::Instance();
    ASSERT_NE(checkout, nullptr);
    checkout->findChild<QLineEdit *>(QStringLiteral("收到"))->setText(QStringLiteral("100"));
    checkout->findChild<QPushButton *>(QStringLiteral("确认收款"))->click();
    // Flushes the deleteLater of the closed windows before the panel is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetTextPrinterPdfFile({});

    ASSERT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("开台成功")});
    const QString newSerial = Value(QStringLiteral("SELECT 流水编号 FROM 桌台 WHERE 桌号 = 5"));
    // The total matches 2 × (38 + 10) = 96. The time used is 0小时0分钟 because the clock has not
    // moved since the payment.
    EXPECT_EQ(Panel(),
              QStringLiteral("5|使用中|") + newSerial + QStringLiteral("|96|0小时0分钟|0"));
    EXPECT_EQ(SelectedFloorEntry(), QStringLiteral("5"));
}

TEST_F(FloorPanelTruth, after_a_clear_the_panel_shows_the_table_vacant)
{
    ASSERT_EQ(Panel(), QStringLiteral("3|使用中|2024050001|158|0小时30分钟|2"));
    window->FormForTests()->清台菜单项->trigger();
    ASSERT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("清台成功")});
    EXPECT_EQ(Panel(), QStringLiteral("3|虚席以待||||0"));
    // A second clear is refused by what the panel shows; the bill stays as the first left it.
    const QStringList after = DumpVisitTables();
    window->FormForTests()->清台菜单项->trigger();
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("当前就是空台，无法清台"));
    EXPECT_EQ(DumpVisitTables(), after);
}

TEST_F(FloorPanelTruth, after_a_status_change_the_panel_shows_the_new_status)
{
    Select(5);
    window->FormForTests()->预留状态菜单项->trigger();
    EXPECT_EQ(Panel(), QStringLiteral("5|预留中||||0"));
    window->FormForTests()->闲置状态菜单项->trigger();
    EXPECT_EQ(Panel(), QStringLiteral("5|虚席以待||||0"));
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastMessage().toStdString();
}

TEST_F(FloorPanelTruth, after_a_move_the_panel_shows_the_old_table_vacant)
{
    // The queued handler runs in place of the dialog's exec. QPointer guards against the dialog
    // being deleted by the 换台_按钮 click, and reject closes it only if it is still showing.
    dialogs.QueueModal([](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("换台窗口 - 3号桌"));
        QPointer<QDialog> alive(dialog);
        dialog->show();
        dialog->findChild<QPushButton *>(QStringLiteral("换台_按钮"))->click();
        if (alive && alive->isVisible())
            alive->reject();
        return int(QDialog::Rejected);
    });
    window->FormForTests()->换台按钮->click();
    // Discards the handler if no dialog ever used it.
    dialogs.DropUnusedModals();

    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastMessage().toStdString();
    // The visit's serial now belongs to table 1, and the selection stays on table 3, which the
    // panel shows as vacant.
    EXPECT_EQ(Value(QStringLiteral("SELECT 桌号 FROM 桌台 WHERE 流水编号 = ?"), {serial}),
              QStringLiteral("1"));
    EXPECT_EQ(Panel(), QStringLiteral("3|虚席以待||||0"));
    EXPECT_EQ(SelectedFloorEntry(), QStringLiteral("3"));
}

TEST_F(FloorPanelTruth, the_minute_refresh_reads_the_selected_table_again)
{
    // Another till adds to the bill; a minute later the panel shows it, with the time used.
    Exec(QStringLiteral("UPDATE 账单 SET 价格 = '170' WHERE 流水编号 = ?"), {serial});
    // A third goods line joins the two from SetUp, and the panel's line count becomes 3.
    Exec(QStringLiteral("INSERT INTO 酒水账单 (商品名称, 商品价格, 数量, 单位, 流水编号) "
                        "VALUES ('雪碧', '12', '3', '瓶', ?)"),
         {serial});
    // 31 minutes after the 12:00 start, so the panel reads 0小时31分钟 along with the new 价格 of 170.
    clock = QDateTime(QDate(2024, 5, 6), QTime(12, 31, 0));
    window->MonitorTimerTick();
    EXPECT_EQ(Panel(), QStringLiteral("3|使用中|2024050001|170|0小时31分钟|3"));

    // Cleared at another till: the panel follows at the next minute.
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '虚席以待', 流水编号 = '', 时间 = '', 押金 = '', "
                        "消费金额 = '' WHERE 桌号 = 3"));
    // The next tick re-reads table 3 and shows it vacant, with the selection kept.
    clock = QDateTime(QDate(2024, 5, 6), QTime(12, 32, 0));
    window->MonitorTimerTick();
    EXPECT_EQ(Panel(), QStringLiteral("3|虚席以待||||0"));
    EXPECT_EQ(SelectedFloorEntry(), QStringLiteral("3"));
}

} // namespace
