/*
 * Exercises the prize management window, which starts modal. After the first successful addition
 * or stock-in, it gives way to a separate window that is not modal, and later steps reach that
 * window through Open(). Helpers read the list entries, shown as name[stock], and the combo's
 * prize names, and they drive the add, stock-in and delete buttons by object name. The tests
 * follow the stock through additions and negative stock-ins. They also check that refused or
 * failed actions leave both the database and the window as they were.
 */
#include "BackOfficeFixture.h"

#include "backoffice/PrizeManagementWindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <functional>

namespace {

// Every step runs inside the modal window, which the first addition or stock-in replaces
// by a window that is not modal.
class PrizeSteps : public BackOfficeTest
{
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        AddPrize(QStringLiteral("钥匙扣"), 10, 3);
    }

    void RunModal(const std::function<void(QDialog *)> &steps)
    {
        // ran shows the modal run reached the steps; the Rejected result ends the run.
        bool ran = false;
        dialogs.QueueModal([&](QDialog *dialog) {
            ran = true;
            steps(dialog);
            return int(QDialog::Rejected);
        });
        RunPrizeManagementWindow(owner.get());
        EXPECT_TRUE(ran);
    }

    // This may return null, so tests assert against null before using the result.
    static PrizeManagementWindow *Open() { return FindOpenWindow<PrizeManagementWindow>(); }

    static QStringList Entries(QWidget *window)
    {
        QStringList texts;
        QListWidget *list = Unit<QListWidget>(window, "列表框1");
        // The null check makes a missing list read as no entries rather than crashing.
        for (int row = 0; list && row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    static QStringList Items(QWidget *window)
    {
        QStringList texts;
        QComboBox *combo = Unit<QComboBox>(window, "组合框1");
        for (int row = 0; combo && row < combo->count(); ++row)
            texts << combo->itemText(row);
        return texts;
    }

    static void AddNew(QWidget *window, const QString &name, const QString &points)
    {
        Unit<QLineEdit>(window, "编辑框_加入奖品名称")->setText(name);
        Unit<QLineEdit>(window, "编辑框1")->setText(points);
        Click(window, "按钮1");
    }

    static void StockIn(QWidget *window, const QString &name, const QString &amount)
    {
        QComboBox *combo = Unit<QComboBox>(window, "组合框1");
        // findText gives -1 for an unknown name, which leaves no prize chosen.
        combo->setCurrentIndex(combo->findText(name));
        Unit<QLineEdit>(window, "编辑框2")->setText(amount);
        Click(window, "按钮3");
    }

    static void Delete(QWidget *window, const QString &entry)
    {
        QListWidget *list = Unit<QListWidget>(window, "列表框1");
        const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
        // A fatal assertion here returns from this helper only; the calling test goes on to its
        // next line.
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        list->setCurrentItem(found.first());
        Click(window, "按钮2");
    }
};

TEST_F(PrizeSteps, lists_the_prizes_with_their_stock)
{
    // 1 in and 4 out makes the stock show as 1 − 4 = -3.
    AddPrize(QStringLiteral("保温杯"), 25, 1, 4);
    RunModal([](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("积分兑换奖品管理窗口"));
        EXPECT_EQ(Entries(window), QStringList({"钥匙扣[3]", "保温杯[-3]"}));
        EXPECT_EQ(Items(window), QStringList({"钥匙扣", "保温杯"}));
        EXPECT_EQ(Unit<QLineEdit>(window, "编辑框3")->text(), QStringLiteral("3"));
        Unit<QComboBox>(window, "组合框1")->setCurrentIndex(1);
        // 编辑框3 follows the stock of the chosen prize.
        EXPECT_EQ(Unit<QLineEdit>(window, "编辑框3")->text(), QStringLiteral("-3"));
    });
}

TEST_F(PrizeSteps, adds_a_prize_and_comes_back_not_modal)
{
    QPointer<QDialog> before;
    RunModal([&](QDialog *window) {
        // The QPointer turns null if the modal window is deleted, so the comparison below stays
        // valid either way.
        before = window;
        AddNew(window, QStringLiteral("A"), QStringLiteral("50"));
    });
    EXPECT_EQ(dialogs.MessageTexts(), QStringList({"添加奖品名称成功！请入库后方可发放奖品！"}));
    ASSERT_NE(Open(), nullptr);
    // A different window object means the addition replaced the modal one.
    EXPECT_NE(Open(), before.data());
    EXPECT_TRUE(Open()->isVisible());
    EXPECT_FALSE(Open()->isModal());
    // A new prize starts with no stock.
    EXPECT_EQ(Entries(Open()), QStringList({"钥匙扣[3]", "A[0]"}));
    EXPECT_EQ(Values(QStringLiteral("SELECT 所需积分 FROM 奖品 WHERE 奖品名称 = 'A'")),
              QStringLiteral("50"));
}

TEST_F(PrizeSteps, stock_in_ten_then_out_twelve_and_delete)
{
    RunModal([](QDialog *window) { AddNew(window, QStringLiteral("A"), QStringLiteral("50")); });
    // Runs on the replacement window after the modal run has ended.
    StockIn(Open(), QStringLiteral("A"), QStringLiteral("10"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("奖品入库成功！"));
    EXPECT_EQ(Entries(Open()), QStringList({"钥匙扣[3]", "A[10]"}));

    // Deleting is refused while the stock is positive.
    Delete(Open(), QStringLiteral("A[10]"));
    EXPECT_EQ(
        dialogs.LastMessage(),
        QStringLiteral("你选择的奖品还有库存，不能删除，请先发完或者通过入库负数清空后方可删除！"));

    StockIn(Open(), QStringLiteral("A"), QStringLiteral("-12"));
    // 10 − 12 = -2.
    EXPECT_EQ(Entries(Open()), QStringList({"钥匙扣[3]", "A[-2]"}));
    dialogs.ClearMessages();
    // A negative stock does not block deletion, which succeeds without a message and clears the
    // list, the combo and the table.
    Delete(Open(), QStringLiteral("A[-2]"));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    EXPECT_EQ(Entries(Open()), QStringList({"钥匙扣[3]"}));
    EXPECT_EQ(Items(Open()), QStringList({"钥匙扣"}));
    EXPECT_EQ(Values(QStringLiteral("SELECT 奖品名称 FROM 奖品")), QStringLiteral("钥匙扣"));
}

TEST_F(PrizeSteps, the_stock_box_takes_whole_numbers_only)
{
    RunModal([](QDialog *window) {
        QLineEdit *amount = Unit<QLineEdit>(window, "编辑框2");
        // Typed key by key so that the box's input rules see each character; none of a decimal,
        // letters, ten digits or a doubled minus ends up whole in the box.
        for (const char *text : {"1.5", "abc", "1234567890", "--1"}) {
            amount->clear();
            QTest::keyClicks(amount, QString::fromUtf8(text));
            EXPECT_NE(amount->text(), QString::fromUtf8(text)) << text;
        }
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("-12"));
        // A negative whole number is accepted, which stock-outs need.
        EXPECT_EQ(amount->text(), QStringLiteral("-12"));
    });
}

TEST_F(PrizeSteps, checks_names_and_reports_what_fails)
{
    RunModal([this](QDialog *window) {
        AddNew(window, QString(), QStringLiteral("5"));
        EXPECT_EQ(dialogs.LastMessage(),
                  QStringLiteral("请在以后编辑框中输入你要添加的奖品名称！"));
        // A name that is already stored is refused as a duplicate.
        AddNew(window, QStringLiteral("钥匙扣"), QStringLiteral("5"));
        EXPECT_EQ(dialogs.LastMessage(),
                  QStringLiteral("你要添加的奖品名称已存在，你可以不用添加，直接入库就可以了！"));

        // Deleting with no list row chosen is refused.
        Click(window, "按钮2");
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("请先选择要删除的奖品名称！"));

        // The prize went meanwhile: neither the stock-in nor the delete passes in silence.
        Exec(QStringLiteral("DELETE FROM 奖品"));
        Unit<QLineEdit>(window, "编辑框2")->setText(QStringLiteral("5"));
        // The combo still names the removed prize, so the stock-in fails and reports it.
        Click(window, "按钮3");
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("奖品入库失败！"));
        Delete(window, QStringLiteral("钥匙扣[3]"));
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("删除奖品失败！"));
        // Nothing failed was replaced: the list keeps its old entry and the modal window stays the
        // open one.
        EXPECT_EQ(Entries(window), QStringList({"钥匙扣[3]"}));
        EXPECT_EQ(FindOpenWindow<PrizeManagementWindow>(), window);
    });
}

TEST_F(PrizeSteps, reopens_the_connection_a_closed_window_left_closed)
{
    // Closing the shared connection first shows that the window opens it again before listing.
    ASSERT_TRUE(ConnectSharedDatabase());
    sharedDatabase.数据库连接1.Close();
    RunModal([](QDialog *window) { EXPECT_EQ(Entries(window), QStringList({"钥匙扣[3]"})); });
}

} // namespace
