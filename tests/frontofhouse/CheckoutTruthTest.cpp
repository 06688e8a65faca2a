/*
 * Drives the open-table window and its checkout through the SaleFixture helpers, then checks that
 * what they show and what they store agree. It covers amounts due and change, rounding to the
 * cent, the widest amounts each label must fit, and the limits on diner counts, quantities and
 * amounts received. It also covers exact member-card lookup and printing when no printer exists.
 * Each test opens table 3, types into widgets found by object name and confirms to reach
 * CheckoutWindow::Instance. It then reads labels, the message texts recorded by dialogs, or rows
 * of the database.
 */
#include "OpenTableFixture.h"
#include "support/PrintJobWait.h"

#include "platform/FittedText.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QLabel>

namespace {

class CheckoutTruth : public SaleFixture
{
protected:
    // Returns whatever CheckoutWindow::Instance holds after the click. It is null when the
    // open-table window refuses its input, as the diner-count test expects. On a second confirm it
    // is the checkout already open, which then takes the new due.
    CheckoutWindow *ConfirmOpenTable()
    {
        Click(window, QStringLiteral("开台结算_按钮"));
        return CheckoutWindow::Instance();
    }

    // Table 3 for the given adults, handed to the checkout.
    CheckoutWindow *OpenFor(const QString &adults)
    {
        // Stored in the fixture's window so that later steps reach this same open-table window,
        // including the delete in the long-amount test.
        window = OpenTable(3);
        Type(window, QStringLiteral("编辑框1"), adults);
        return ConfirmOpenTable();
    }

    QLabel *Label(QWidget *owner, const char *name)
    {
        // The names passed in are UTF-8 byte strings, so they are converted with fromUtf8 before
        // the lookup by object name.
        return UnitOf<QLabel>(owner, QString::fromUtf8(name));
    }

    void ExpectFits(QWidget *owner, const char *name)
    {
        // ASSERT_NE stops the check before a missing label is dereferenced. A failure prints the
        // label's name and its current text.
        QLabel *label = Label(owner, name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(LabelTextFits(label)) << name << " \"" << label->text().toStdString() << '"';
    }
};

TEST_F(CheckoutTruth, change_follows_a_new_amount_due_and_the_payment_takes_it)
{
    // Two adults give a due of 96 and five give 240, 48 a head either way. Change is received
    // minus due: 300 − 96 = 204, then 300 − 240 = 60. Before anything is received, 找零 shows its
    // own caption text.
    CheckoutWindow *checkout = OpenFor(QStringLiteral("2"));
    ASSERT_NE(checkout, nullptr);
    EXPECT_EQ(TextOf(checkout, QStringLiteral("透明标签3")), QStringLiteral("96"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("找零"));
    Type(checkout, QStringLiteral("收到"), QStringLiteral("300"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("204"));

    // The party grows to five adults; 确 认 结 算 again hands the new due over.
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("5"));
    // ASSERT_EQ checks that the second confirm reuses the open checkout rather than making another
    // one.
    ASSERT_EQ(ConfirmOpenTable(), checkout);
    EXPECT_EQ(TextOf(checkout, QStringLiteral("透明标签3")), QStringLiteral("240"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("60"));

    // The stored 价格 of 240 and 成人 of 5 show that the payment takes the last due handed over, not
    // the one the checkout was opened with.
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("开台成功")});
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 || '|' || 成人 || '|' || 押金 FROM 账单")),
              QStringLiteral("240|5|50"));
}

TEST_F(CheckoutTruth, computed_amounts_are_rounded_to_the_cent)
{
    // One adult at 100.1 plus three children at 0.35, with 0 as the third setting, gives 100.1 +
    // 1.05. Only rounding to the cent turns this into 101.15.
    SetSettings(QStringLiteral("100.1"), QStringLiteral("0.35"), QStringLiteral("0"));
    window = OpenTable(3);
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("1"));
    Type(window, QStringLiteral("编辑框2"), QStringLiteral("3"));
    // 3 × 0.35 is 1.0499999999999998 in binary.
    EXPECT_EQ(TextOf(window, QStringLiteral("标签3")), QStringLiteral("101.15"));
    EXPECT_EQ(TextOf(window, QStringLiteral("合计")), QStringLiteral("101.15"));
    // Emptying 编辑框2 drops the children, so the due falls back to 100.1. In binary 100.2 − 100.1 is
    // not exactly 0.1, and it shows as 0.1 only after rounding.
    Type(window, QStringLiteral("编辑框2"), QString());
    CheckoutWindow *checkout = ConfirmOpenTable();
    ASSERT_NE(checkout, nullptr);
    Type(checkout, QStringLiteral("收到"), QStringLiteral("100.2"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("0.1"));
}

TEST_F(CheckoutTruth, long_amounts_are_shown_whole)
{
    // One adult at 1516.5 plus the third setting 10 gives a due of 1526.5. Receiving 153 leaves
    // change of 153 − 1526.5 = −1373.5, and that long negative text must still fit its label.
    SetSettings(QStringLiteral("1516.5"), QStringLiteral("0"), QStringLiteral("10"));
    CheckoutWindow *checkout = OpenFor(QStringLiteral("1"));
    ASSERT_NE(checkout, nullptr);
    Type(checkout, QStringLiteral("收到"), QStringLiteral("153"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("透明标签3")), QStringLiteral("1526.5"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("-1373.5"));
    ExpectFits(checkout, "透明标签3");
    ExpectFits(checkout, "找零");
    ExpectFits(checkout, "透明标签1");
    // The due's display starts after its caption "应收：", never over it.
    EXPECT_GE(Label(checkout, "透明标签3")->geometry().left(),
              Label(checkout, "透明标签1")->geometry().right());

    // The test waits for the checkout to be exposed and saves a picture of it only when
    // BUFFET_SCREENSHOT_DIR is set. Otherwise it skips the block.
    if (const QByteArray shot = qgetenv("BUFFET_SCREENSHOT_DIR"); !shot.isEmpty()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(checkout));
        checkout->grab().save(
            QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("checkout-1526.5.png")));
    }

    // The largest amounts the till takes.
    Type(checkout, QStringLiteral("收到"), QStringLiteral("9999999.99"));
    // 9999999.99 − 1526.5 = 9998473.49, the widest change this due can give at the largest amount
    // received.
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("9998473.49"));
    ExpectFits(checkout, "找零");
    // RunDeferredDeletes then flushes pending deleteLater calls, so CheckoutWindow::Instance is
    // clear before the next OpenFor builds a new checkout.
    delete window; // with its checkout
    RunDeferredDeletes();
    // 9999989.99 + 10 raises the due itself to the largest amount, 9999999.99. Receiving exactly
    // that leaves change 0.
    SetSettings(QStringLiteral("9999989.99"), QStringLiteral("0"), QStringLiteral("10"));
    checkout = OpenFor(QStringLiteral("1"));
    ASSERT_NE(checkout, nullptr);
    Type(checkout, QStringLiteral("收到"), QStringLiteral("9999999.99"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("透明标签3")), QStringLiteral("9999999.99"));
    ExpectFits(checkout, "透明标签3");
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("0"));
}

TEST_F(CheckoutTruth, open_table_totals_fit_beside_their_unit_up_to_eight_digits)
{
    // 999.99 × 9999 = 9999900 − 999.99 = 9998900.01, eight digits before the point. Each of the
    // five labels checked below must fit a value that wide.
    SetSettings(QStringLiteral("999.99"), QStringLiteral("0"), QStringLiteral("0"));
    window = OpenTable(3);
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("9999"));
    EXPECT_EQ(TextOf(window, QStringLiteral("合计")), QStringLiteral("9998900.01"));
    for (const char *name : {"标签6", "标签3", "押金", "合计", "酒水"})
        ExpectFits(window, name);
}

TEST_F(CheckoutTruth, diner_counts_are_whole_numbers_up_to_9999_without_leading_zeros)
{
    window = OpenTable(3);
    // QTest::keyClicks sends real key events, so the line edit's validator applies and only the
    // first four digits are kept.
    QLineEdit *adults = UnitOf<QLineEdit>(window, QStringLiteral("编辑框1"));
    adults->setFocus();
    QTest::keyClicks(adults, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(adults->text(), QStringLiteral("1234"));

    // A text that did not come through the keyboard is refused at 确 认 结 算.
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("12345678901234567890"));
    // Type sets the text directly and bypasses the validator. The count is therefore checked again
    // at confirm, which refuses it, so no checkout opens.
    EXPECT_EQ(ConfirmOpenTable(), nullptr);
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList{QStringLiteral("成人和儿童人数须为0到9999的整数")});

    // Cleared so that the next message check sees only what follows.
    dialogs.ClearMessages();
    // "007" is read as 7. The bill stores 7 adults and 7 人次, with a 价格 of 336 = 7 × 48.
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("007"));
    CheckoutWindow *checkout = ConfirmOpenTable();
    ASSERT_NE(checkout, nullptr);
    Type(checkout, QStringLiteral("收到"), QStringLiteral("336"));
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("开台成功")});
    EXPECT_EQ(Value(QStringLiteral("SELECT 成人 || '|' || 人次 || '|' || 价格 FROM 账单")),
              QStringLiteral("7|7|336"));
}

TEST_F(CheckoutTruth, amount_received_above_the_largest_is_refused)
{
    CheckoutWindow *checkout = OpenFor(QStringLiteral("2"));
    ASSERT_NE(checkout, nullptr);
    QLineEdit *received = UnitOf<QLineEdit>(checkout, QStringLiteral("收到"));
    received->setFocus();
    // Key by key, the validator keeps at most seven whole digits and two decimals. The 8 and 9
    // after 1234567 are dropped, the point and 12 are kept, and the final 3 is dropped.
    QTest::keyClicks(received, QStringLiteral("123456789.123"));
    EXPECT_EQ(received->text(), QStringLiteral("1234567.12"));

    // Text set directly bypasses the validator, so 确认收款 checks the limit itself. After the refusal
    // 账单 stays empty.
    Type(checkout, QStringLiteral("收到"), QStringLiteral("12345678901234567890123"));
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList{QStringLiteral("实收金额不能超过9999999.99元，请核对")});
    EXPECT_TRUE(Dump(QStringLiteral("账单")).isEmpty());
}

TEST_F(CheckoutTruth, quantities_are_whole_numbers_from_1_to_9999)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("100"));
    window = OpenTable(3);
    QTreeWidget *lines = UnitOf<QTreeWidget>(window, QStringLiteral("商品明细表"));
    // Both "0" and "00" are refused with the same message and add no line. Each round closes the
    // keypad and flushes deferred deletes, so the next Pick opens a fresh keypad.
    for (const char *refused : {"0", "00"}) {
        OpenTableKeypad *keypad = Pick(window, QStringLiteral("可乐"));
        ASSERT_NE(keypad, nullptr);
        Type(keypad, QStringLiteral("编辑框1"), QString::fromLatin1(refused));
        Click(keypad, QStringLiteral("确定"));
        EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("数量须为1到9999的整数")) << refused;
        EXPECT_EQ(lines->topLevelItemCount(), 0) << refused;
        keypad->close();
        RunDeferredDeletes();
    }
    // Digits from the keypad's buttons pass no validator: five of them are refused too.
    AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("12345"));
    // Five digits entered through the keypad's buttons are refused, and the list stays empty.
    EXPECT_EQ(lines->topLevelItemCount(), 0);
    // The refused keypad stays open, so it is deleted here before the next AddThroughKeypad opens
    // another.
    delete OpenTableKeypad::Instance();

    // "007" adds one line with quantity 7 in column 3 and amount 21 = 7 × 3 in column 2.
    AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("007"));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(lines->topLevelItem(0)->text(3), QStringLiteral("7"));
    EXPECT_EQ(lines->topLevelItem(0)->text(2), QStringLiteral("21"));
}

TEST_F(CheckoutTruth, a_stock_beyond_the_whole_range_does_not_overflow)
{
    // Stocks of −1e19 and 1e19 lie outside the range of a 64-bit integer. 雪碧 still takes 2 and 可乐
    // is refused, so exactly one line results.
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("-1e19"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("1e19"));
    window = OpenTable(3);
    AddThroughKeypad(window, QStringLiteral("雪碧"), QStringLiteral("2"));
    AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("2"));
    QTreeWidget *lines = UnitOf<QTreeWidget>(window, QStringLiteral("商品明细表"));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(lines->topLevelItem(0)->text(1), QStringLiteral("雪碧"));
}

TEST_F(CheckoutTruth, a_member_card_matches_exactly_with_its_letter_case)
{
    AddMember(QStringLiteral("AB12"), QStringLiteral("王五"), 50, 4, 200);
    CheckoutWindow *checkout = OpenFor(QStringLiteral("2"));
    ASSERT_NE(checkout, nullptr);
    // The lowercase "ab12" finds no member. "AB1_" also finds none, although '_' would match any
    // one character under SQL LIKE. Only the exact "AB12" fills in the name.
    Type(checkout, QStringLiteral("刷卡编辑框"), QStringLiteral("ab12"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("会员姓名_编辑框")), QString());
    Type(checkout, QStringLiteral("刷卡编辑框"), QStringLiteral("AB1_"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("会员姓名_编辑框")), QString());
    Type(checkout, QStringLiteral("刷卡编辑框"), QStringLiteral("AB12"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("会员姓名_编辑框")), QStringLiteral("王五"));
}

// Printing with no printer: the configured printer is missing, or (without a configured
// one) the system has none.
class CheckoutWithoutPrinter : public CheckoutTruth,
                               public ::testing::WithParamInterface<const char *>
{
protected:
    // The printer name is reset before the base TearDown, so later tests do not inherit this
    // test's parameter.
    void TearDown() override
    {
        SetTextPrinterName({});
        CheckoutTruth::TearDown();
    }
};

TEST_P(CheckoutWithoutPrinter, says_so_once_for_all_copies_and_keeps_the_sale)
{
    // With no PDF file set, printing goes to the named printer, or to the system's own printer
    // when the name is empty.
    SetTextPrinterPdfFile({});
    SetTextPrinterName(QString::fromUtf8(GetParam()));
    // The no-printer case cannot be made on a machine that has a printer, so the test is skipped
    // there.
    if (TextPrinterAvailable())
        GTEST_SKIP() << "this computer has a printer";
    SetPrinting(QStringLiteral("真"), QStringLiteral("3"));
    CheckoutWindow *checkout = ReadySale();
    ASSERT_NE(checkout, nullptr);
    const int jobsBefore = TextPrinterJobCount();
    Type(checkout, QStringLiteral("收到"), QStringLiteral("130"));
    Click(checkout, QStringLiteral("确认收款"));
    // Waits for the print work started by the payment before the messages are read.
    ASSERT_TRUE(WaitForPrintJobs());

    // Exactly two messages appear: the success message, then a single warning rather than one per
    // copy. No print job is added, and the sale remains stored with 价格 130 and table 3 still 使用中.
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("开台成功"));
    EXPECT_TRUE(dialogs.Messages()[1].text.startsWith(QStringLiteral("票据没有打印")));
    EXPECT_EQ(dialogs.Messages()[1].style, MessageStyle::Warning);
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore);
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("130"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 状态 FROM 桌台 WHERE 编号 = 3")),
              QStringLiteral("使用中"));
}

// Runs once with a printer name that does not exist, and once with an empty name so the system's
// printer is used.
INSTANTIATE_TEST_SUITE_P(Printers, CheckoutWithoutPrinter, ::testing::Values("没有这台打印机", ""));

} // namespace
