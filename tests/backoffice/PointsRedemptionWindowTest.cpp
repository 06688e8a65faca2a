/*
 * Drives the points redemption window through its modal run. SetUp stores one member and two
 * prizes. Run queues a handler that performs a test's steps while the window is modal and then
 * rejects it, and helpers type into the window's line edits by object name. State() joins the
 * member's redeemed points, the cup's issued count and the number of redemption records, so one
 * string shows everything a redemption writes. The tests cover the points arithmetic, one
 * successful redemption, and each refusal leaving the database untouched.
 */
#include "BackOfficeFixture.h"

#include "backoffice/PointsRedemptionWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <functional>

namespace {

// Member 8001 with 100 points, 40 redeemed; prizes 钥匙扣 (10 points, stock 5) and 保温杯 (25
// points, stock 10).
class PointsRedemptionWindowTest : public BackOfficeTest
{
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        memberId = AddMember(QStringLiteral("8001"), QStringLiteral("张三"), 100, 40);
        AddPrize(QStringLiteral("钥匙扣"), 10, 5);
        // The fourth argument counts units already issued: 12 in and 2 out leaves the stock of 10
        // named above, and State() starts as 40|2|0.
        cupId = AddPrize(QStringLiteral("保温杯"), 25, 12, 2);
    }

    // Runs the window modal and hands it to the test's steps.
    void Run(const std::function<void(QDialog *)> &steps)
    {
        bool ran = false;
        // Queued before the window runs, since the handler is taken when the window goes modal;
        // returning Rejected ends the run, and ran proves the steps were reached at all.
        dialogs.QueueModal([&](QDialog *dialog) {
            ran = true;
            steps(dialog);
            return int(QDialog::Rejected);
        });
        RunPointsRedemptionWindow(owner.get());
        EXPECT_TRUE(ran);
    }

    static QLineEdit *Box(QDialog *window, const char *name)
    {
        return Unit<QLineEdit>(window, name);
    }

    static void LookUp(QDialog *window, const QString &card)
    {
        Box(window, "编辑框1")->setText(card);
        // Setting the card text alone does not look the member up; the Return key does.
        QTest::keyClick(Box(window, "编辑框1"), Qt::Key_Return);
    }

    QString State()
    {
        // Before any redemption this reads 40|2|0: 40 redeemed points, 2 cups issued, no records.
        return Values(QStringLiteral("SELECT 已兑积分 FROM 会员 WHERE id = ?"), {memberId})
            + QLatin1Char('|')
            + Values(QStringLiteral("SELECT 发出数量 FROM 奖品 WHERE id = ?"), {cupId})
            + QLatin1Char('|') + Values(QStringLiteral("SELECT COUNT(*) FROM 兑奖记录"));
    }

    qint64 memberId = 0;
    qint64 cupId = 0;
};

TEST_F(PointsRedemptionWindowTest, shows_the_prizes_and_the_points_of_the_quantity)
{
    Run([](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("会员积分兑换"));
        EXPECT_EQ(window->pos(), QPoint(50, 50));
        QComboBox *prizes = Unit<QComboBox>(window, "组合框1");
        ASSERT_EQ(prizes->count(), 2);
        EXPECT_EQ(prizes->currentText(), QStringLiteral("钥匙扣"));
        EXPECT_EQ(Unit<QLabel>(window, "标签12")->text(), QStringLiteral("本奖品剩余数量：5"));
        // With no quantity typed, the points box shows one unit's points, which is 10 for the
        // first prize.
        EXPECT_EQ(Box(window, "编辑框9")->text(), QStringLiteral("10"));

        // Quantity typed first, then the prize: the points of one unit.
        Box(window, "编辑框10")->setText(QStringLiteral("3"));
        // 3 units of the 10-point prize: 3 × 10 = 30.
        EXPECT_EQ(Box(window, "编辑框9")->text(), QStringLiteral("30"));
        prizes->setCurrentIndex(1);
        EXPECT_EQ(Unit<QLabel>(window, "标签12")->text(), QStringLiteral("本奖品剩余数量：10"));
        // The prize change ignores the typed 3 and shows 25, not 75.
        EXPECT_EQ(Box(window, "编辑框9")->text(), QStringLiteral("25"));
        // The quantity changes: its points.
        Box(window, "编辑框10")->clear();
        // The box is cleared first so that 3 is typed anew, and the new text gives 3 × 25 = 75.
        Box(window, "编辑框10")->setText(QStringLiteral("3"));
        EXPECT_EQ(Box(window, "编辑框9")->text(), QStringLiteral("75"));
    });
}

TEST_F(PointsRedemptionWindowTest, redeems_sixty_points_for_three_cups_once)
{
    Run([this](QDialog *window) {
        LookUp(window, QStringLiteral("8001"));
        EXPECT_EQ(Box(window, "编辑框2")->text(), QStringLiteral("张三"));
        EXPECT_EQ(Box(window, "编辑框3")->text(), QStringLiteral("百货公司"));
        EXPECT_EQ(Box(window, "编辑框5")->text(), QStringLiteral("4"));
        EXPECT_EQ(Box(window, "编辑框6")->text(), QStringLiteral("250.5"));
        // 编辑框7 and 编辑框8 hold the member's 100 points and the 40 already redeemed.
        EXPECT_EQ(Box(window, "编辑框7")->text(), QStringLiteral("100"));
        EXPECT_EQ(Box(window, "编辑框8")->text(), QStringLiteral("40"));

        Unit<QComboBox>(window, "组合框1")->setCurrentIndex(1);
        Box(window, "编辑框10")->setText(QStringLiteral("3"));
        // The points typed over the computed 75 are what gets charged: 60 is stored as the
        // discount points.
        Box(window, "编辑框9")->setText(QStringLiteral("60"));
        Click(window, "确定兑换_按钮");
        EXPECT_EQ(dialogs.MessageTexts(), QStringList({"奖品发放成功"}));
        // Redeemed becomes 40 + 60 = 100; State then shows 100 redeemed, 2 + 3 = 5 cups issued and
        // one record.
        EXPECT_EQ(Box(window, "编辑框8")->text(), QStringLiteral("100"));
        EXPECT_EQ(State(), QStringLiteral("100|5|1"));
        EXPECT_EQ(
            Values(QStringLiteral("SELECT 会员卡号 || ',' || 奖品ID || ',' || 奖品数量 || ',' "
                                  "|| 发奖时间 || ',' || 操作员 || ',' || 折扣积分 FROM "
                                  "兑奖记录")),
            QStringLiteral("8001,%1,3,2024-03-05 18:30:05,收银员小王,60.0").arg(cupId));

        dialogs.ClearMessages();
        // A second click with the same 60 finds 100 − 100 = 0 points left and is refused, so
        // nothing is written twice.
        Click(window, "确定兑换_按钮");
        EXPECT_EQ(dialogs.MessageTexts(), QStringList({"兑换积分不能超过剩余消费积分！"}));
        EXPECT_EQ(State(), QStringLiteral("100|5|1"));
    });
}

TEST_F(PointsRedemptionWindowTest, tells_each_refusal_and_writes_nothing)
{
    Run([this](QDialog *window) {
        Box(window, "编辑框9")->clear();
        Click(window, "确定兑换_按钮");
        // An empty points box is the first refusal checked.
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("请输入要兑换的积分！"));
        // No member looked up: positive points are refused before the card is asked for.
        Box(window, "编辑框9")->setText(QStringLiteral("5"));
        Click(window, "确定兑换_按钮");
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("兑换积分不能超过剩余消费积分！"));

        LookUp(window, QStringLiteral("8001"));
        Box(window, "编辑框1")->clear();
        Click(window, "确定兑换_按钮");
        // With a member shown but the card box emptied, the window asks for the card.
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("请先选择会员，或者扫描会员卡！"));

        Box(window, "编辑框1")->setText(QStringLiteral("8001"));
        Box(window, "编辑框10")->setText(QStringLiteral("1"));
        // Zero and negative points get the same message as an empty box.
        for (const char *points : {"0", "-20"}) {
            Box(window, "编辑框9")->setText(QString::fromUtf8(points));
            Click(window, "确定兑换_按钮");
            EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("请输入要兑换的积分！")) << points;
        }
        Box(window, "编辑框10")->setText(QStringLiteral("0"));
        Box(window, "编辑框9")->setText(QStringLiteral("10"));
        Click(window, "确定兑换_按钮");
        // Quantity 0 is refused even when the points are valid.
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("兑换数量必须是大于0的整数！"));

        // A card typed without Enter that nobody has is told as the look-up tells it.
        Box(window, "编辑框10")->setText(QStringLiteral("1"));
        Box(window, "编辑框1")->setText(QStringLiteral("7777"));
        Click(window, "确定兑换_按钮");
        // The click looks the card up itself; an unknown card empties the box, and State proves
        // that none of the refusals wrote anything.
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("没有找到该会员信息，请重新扫描会员卡！"));
        EXPECT_TRUE(Box(window, "编辑框1")->text().isEmpty());
        EXPECT_EQ(State(), QStringLiteral("40|2|0"));
    });
}

TEST_F(PointsRedemptionWindowTest, an_unknown_card_empties_the_box_and_keeps_the_member_shown)
{
    Run([this](QDialog *window) {
        LookUp(window, QStringLiteral("8001"));
        // The second look-up fails but leaves the first member's details in place.
        LookUp(window, QStringLiteral("7777"));
        EXPECT_EQ(dialogs.MessageTexts(), QStringList({"没有找到该会员信息，请重新扫描会员卡！"}));
        EXPECT_TRUE(Box(window, "编辑框1")->text().isEmpty());
        EXPECT_EQ(Box(window, "编辑框2")->text(), QStringLiteral("张三"));

        Box(window, "编辑框1")->setText(QStringLiteral("8001"));
        Box(window, "编辑框2")->clear();
        // The query button performs the same look-up as Return and fills the name again.
        Click(window, "积分查询_按钮");
        EXPECT_EQ(Box(window, "编辑框2")->text(), QStringLiteral("张三"));
    });
}

} // namespace
