/*
 * Tests the checkout window's payment button once a sale is ready in the open-table window. It
 * checks what a successful payment writes, prints and closes, how the received amount is compared
 * with the amount due, and how many copies print. It also checks that a failure in any one write
 * leaves the database as it was. Further cases refuse stale tables, serials already on a bill and
 * edits made after the hand-over, and check member lookup by card and a repeated press.
 */
#include "OpenTableFixture.h"
#include "support/PrintJobWait.h"

#include "data/DateTimeText.h"
#include "platform/MessageBox.h"

#include <QProcess>

namespace {

class CheckoutPayment : public SaleFixture
{
protected:
    // Types the received amount and presses the payment button.
    void Pay(CheckoutWindow *checkout, const QString &received)
    {
        Type(checkout, QStringLiteral("收到"), received);
        Click(checkout, QStringLiteral("确认收款"));
    }

    // Relies on Dump listing 桌台 rows in id order starting at 1, so id N sits at index N - 1.
    QString TableRow(int id) { return Dump(QStringLiteral("桌台")).value(id - 1); }
};

TEST_F(CheckoutPayment, writes_the_whole_sale_prints_and_closes_both_windows)
{
    SetPrinting(QStringLiteral("真"), QStringLiteral("2"));
    const QString member = AddMember(QStringLiteral("8001"), QStringLiteral("王五"), 50, 4, 200);
    // ReadySale leaves 130 due, as the change of 70 on 200 shows.
    CheckoutWindow *checkout = ReadySale();
    ASSERT_NE(checkout, nullptr);
    const int jobsBefore = TextPrinterJobCount();

    Type(checkout, QStringLiteral("刷卡编辑框"), QStringLiteral("8001"));
    // Typing the card number fills the member's name, card and points.
    EXPECT_EQ(TextOf(checkout, QStringLiteral("会员姓名_编辑框")), QStringLiteral("王五"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("会员卡号_编辑框")), QStringLiteral("8001"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("会员积分_编辑框")), QStringLiteral("50"));
    Type(checkout, QStringLiteral("收到"), QStringLiteral("200"));
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("70"));
    // The QPointers let the end of the test see both windows deleted once the deferred deletes
    // run.
    QPointer<CheckoutWindow> checkoutAlive(checkout);
    QPointer<OpenTableWindow> windowAlive(window);
    Click(checkout, QStringLiteral("确认收款"));

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("开台成功"));
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("开台成功"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);

    // Table 3 becomes in use with the sale's serial, the program clock's time, the total and the
    // deposit.
    EXPECT_EQ(
        Value(QStringLiteral("SELECT 状态 || '|' || 流水编号 || '|' || 时间 || '|' || 消费金额 "
                             "|| '|' || 押金 FROM 桌台 WHERE 编号 = 3")),
        QStringLiteral("使用中|2024050001|2024年05月06日12时30分00秒|130|30"));
    const QStringList bills = Dump(QStringLiteral("账单"));
    ASSERT_EQ(bills.size(), 1);
    // After the row id come table 3, 3 people, 2 adults, 1 child, price 130 and deposit 30, then
    // the serial.
    EXPECT_TRUE(bills[0].startsWith(QStringLiteral("1|3|3|2|1|130|30|2024050001|")))
        << bills[0].toStdString();
    // 时间 is the database's own local time of insertion, not the program's clock.
    const auto inserted = ReadStoredDateTime(bills[0].section(QLatin1Char('|'), 8));
    ASSERT_TRUE(inserted.has_value());
    // The database's time cannot be pinned to the program clock, so only closeness to the wall
    // clock, within two minutes, is checked.
    EXPECT_LT(std::abs(inserted->secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(Dump(QStringLiteral("酒水账单")),
              QStringList{QStringLiteral("1|可乐|6|2|瓶|2024050001")});
    EXPECT_EQ(Value(QStringLiteral("SELECT 数量 FROM 商品 WHERE 商品名称 = '可乐'")),
              QStringLiteral("8"));
    // Points and spending each grow by the 130 paid; the ".0" shows they come back as real
    // numbers.
    EXPECT_EQ(
        Value(QStringLiteral("SELECT 消费积分 || '|' || 消费次数 || '|' || 消费金额 FROM 会员 "
                             "WHERE id = ?"),
              {member.toInt()}),
        QStringLiteral("180.0|5|330.0"));

    ASSERT_TRUE(WaitForPrintJobs());
    EXPECT_EQ(TextPrinterJobCount() - jobsBefore, 2);
    // The last copy, read back from the PDF it was printed into.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {runFolder.File(QStringLiteral("ticket.pdf")), QStringLiteral("-")});
    // Waits up to 30 seconds for the text extraction to finish.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    // Shared glyphs may come back as Kangxi radicals (⽇ for 日): fold them.
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput())
                                .normalized(QString::NormalizationForm_KC);
    // The serial, the sale time, the goods name and the total must each appear on the ticket.
    for (const char *expected : {"2024050001", "2024年05月06日12时30分00秒", "可乐", "130"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected;
    // floorReloads counts floor refreshes; a successful sale causes exactly one.
    EXPECT_EQ(floorReloads, 1);
    RunDeferredDeletes();
    EXPECT_TRUE(checkoutAlive.isNull());
    EXPECT_TRUE(windowAlive.isNull());
}

// One payment attempt: the adult price for one adult, the text typed into 收到, the change shown if
// checked, and the expected message, style, title and whether a bill is written.
struct AmountCase
{
    const char *adultPrice;
    const char *received;
    const char *change; // 找零 before the payment
    const char *message; // expected message
    // Compared with MessageStyle values; 0 is used for the question case.
    int style;
    const char *title;
    bool written;
};

void PrintTo(const AmountCase &c, std::ostream *out)
{
    *out << "price " << c.adultPrice << " received \"" << c.received << '"';
}

class CheckoutAmounts : public CheckoutPayment, public ::testing::WithParamInterface<AmountCase>
{
};

TEST_P(CheckoutAmounts, compare_whole_number_parts)
{
    const AmountCase &c = GetParam();
    SetSettings(QString::fromUtf8(c.adultPrice), QStringLiteral("18"), QStringLiteral("0"));
    window = OpenTable(3);
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("1"));
    Click(window, QStringLiteral("开台结算_按钮"));
    CheckoutWindow *checkout = CheckoutWindow::Instance();
    ASSERT_NE(checkout, nullptr);
    Type(checkout, QStringLiteral("收到"), QString::fromUtf8(c.received));
    if (c.change) {
        EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QString::fromUtf8(c.change));
    }
    Click(checkout, QStringLiteral("确认收款"));

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(dialogs.Messages()[0].style, c.style);
    EXPECT_EQ(dialogs.Messages()[0].title, QString::fromUtf8(c.title));
    // A refused payment writes no bill.
    EXPECT_EQ(Dump(QStringLiteral("账单")).size(), c.written ? 1 : 0);
    if (!c.written) {
        EXPECT_EQ(CheckoutWindow::Instance(), checkout); // stays open for another try
        EXPECT_TRUE(TableRow(3).contains(QStringLiteral("虚席以待")));
    }
}

// Worked cases. 98.5 due and 98 received compare 98 with 98 and pass despite a change of -0.5. 98
// due and 97.9 received compare 98 with 97 and fail. An empty box against 60 due fails with an
// error while 找零 keeps its label text. An empty box against 0.5 due asks whether the money was
// received.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckoutAmounts,
    ::testing::Values(
        AmountCase{"98.5", "98", "-0.5", "开台成功", MessageStyle::Information, "开台成功", true},
        AmountCase{"98", "97.9", nullptr, "实收金额不符小于应收款项请核对", MessageStyle::Error, "",
                   false},
        AmountCase{"60", "", "找零", "实收金额不符小于应收款项请核对", MessageStyle::Error, "",
                   false},
        AmountCase{"0.5", "", "找零", "请确认您收款了吗", 0, "请确认您收款了吗", false}));

TEST_F(CheckoutPayment, an_empty_received_box_with_a_due_below_one_moves_the_focus_there)
{
    // 0.5 due and nothing received: the case that asks for confirmation.
    SetSettings(QStringLiteral("0.5"), QStringLiteral("0"), QStringLiteral("0"));
    window = OpenTable(3);
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("1"));
    Click(window, QStringLiteral("开台结算_按钮"));
    CheckoutWindow *checkout = CheckoutWindow::Instance();
    // Focus starts in the card box so that its move to 收到 can be seen.
    UnitOf<QLineEdit>(checkout, QStringLiteral("刷卡编辑框"))->setFocus();
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(checkout->focusWidget(), UnitOf<QLineEdit>(checkout, QStringLiteral("收到")));
}

struct PrintCase
{
    const char *autoPrint;
    const char *copies;
    // Print jobs expected for this flag and copy count.
    int jobs;
};

void PrintTo(const PrintCase &c, std::ostream *out)
{
    *out << c.autoPrint << " copies \"" << c.copies << '"';
}

class CheckoutPrinting : public CheckoutPayment, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(CheckoutPrinting, prints_the_configured_copies)
{
    SetPrinting(QString::fromUtf8(GetParam().autoPrint), QString::fromUtf8(GetParam().copies));
    CheckoutWindow *checkout = ReadySale();
    const int jobsBefore = TextPrinterJobCount();
    Pay(checkout, QStringLiteral("130"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    ASSERT_TRUE(WaitForPrintJobs());
    EXPECT_EQ(TextPrinterJobCount() - jobsBefore, GetParam().jobs);
}

// Only "真" with a copy count that reads as a positive number prints. A count of 0, an empty count
// or a non-numeric count prints nothing, and "假" and "是" both leave printing off.
INSTANTIATE_TEST_SUITE_P(Cases, CheckoutPrinting,
                         ::testing::Values(PrintCase{"真", "1", 1}, PrintCase{"真", "0", 0},
                                           PrintCase{"真", "", 0}, PrintCase{"真", "abc", 0},
                                           PrintCase{"假", "2", 0}, PrintCase{"是", "2", 0}));

// A statement that fails after the table update, through a trigger of the database itself.
class CheckoutFailure : public CheckoutPayment, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(CheckoutFailure, leaves_the_database_exactly_as_before)
{
    SetPrinting(QStringLiteral("真"), QStringLiteral("1"));
    AddMember(QStringLiteral("8001"), QStringLiteral("王五"), 50, 4, 200);
    CheckoutWindow *checkout = ReadySale();
    Type(checkout, QStringLiteral("刷卡编辑框"), QStringLiteral("8001"));
    // A BEFORE trigger aborts the one statement named by the parameter, so the writes of the sale
    // made before it must be undone.
    Exec(QStringLiteral("CREATE TRIGGER 注入故障 BEFORE ") + QString::fromUtf8(GetParam())
         + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    // DumpSaleTables snapshots every table the sale writes.
    const QStringList before = DumpSaleTables();
    const int jobsBefore = TextPrinterJobCount();

    Pay(checkout, QStringLiteral("200"));
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("开台失败"));
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("失败"));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Error);
    EXPECT_EQ(DumpSaleTables(), before);
    ASSERT_TRUE(WaitForPrintJobs());
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore);
    // A failed sale neither prints a ticket nor reloads the floor.
    EXPECT_EQ(floorReloads, 0);
    EXPECT_EQ(CheckoutWindow::Instance(), checkout);

    // Once the fault is gone the same payment goes through.
    Exec(QStringLiteral("DROP TRIGGER 注入故障"));
    // Nothing in the sale changed, so the same checkout can be pressed again without a new
    // hand-over.
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    EXPECT_EQ(Dump(QStringLiteral("账单")).size(), 1);
}

// One case for each write of the sale: three updates and two inserts.
INSTANTIATE_TEST_SUITE_P(Cases, CheckoutFailure,
                         ::testing::Values("UPDATE ON 桌台", "UPDATE ON 会员", "UPDATE ON 商品",
                                           "INSERT ON 账单", "INSERT ON 酒水账单"));

// The sale writes the table of the value the window was opened with, and no other.
TEST_F(CheckoutPayment, writes_the_table_it_was_opened_for_and_no_other)
{
    CheckoutWindow *checkout = ReadySale();
    Pay(checkout, QStringLiteral("130"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    EXPECT_TRUE(TableRow(3).contains(QStringLiteral("使用中")));
    // Table 5 is a row the sale must leave untouched.
    EXPECT_TRUE(TableRow(5).contains(QStringLiteral("虚席以待")));
}

TEST_F(CheckoutPayment, refuses_a_table_that_is_no_longer_vacant_or_reserved)
{
    CheckoutWindow *checkout = ReadySale();
    // The table is stopped after the checkout opened, so the payment must recheck its status.
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '停用中' WHERE 编号 = 3"));
    const QStringList before = DumpSaleTables();
    Pay(checkout, QStringLiteral("130"));
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(dialogs.LastMessage().startsWith(QStringLiteral("该桌台已不是空台")));
    EXPECT_EQ(DumpSaleTables(), before);
}

TEST_F(CheckoutPayment, opens_a_reserved_table)
{
    Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '预留中' WHERE 编号 = 3"));
    CheckoutWindow *checkout = ReadySale();
    Pay(checkout, QStringLiteral("130"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    EXPECT_TRUE(TableRow(3).contains(QStringLiteral("使用中")));
}

TEST_F(CheckoutPayment, refuses_a_serial_that_a_stored_bill_carries)
{
    CheckoutWindow *checkout = ReadySale();
    // A stored bill already carries the serial this sale would use.
    Exec(QStringLiteral("INSERT INTO 账单 (桌号, 流水编号) VALUES ('9', '2024050001')"));
    const QStringList before = DumpSaleTables();
    Pay(checkout, QStringLiteral("130"));
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(dialogs.LastMessage().contains(QStringLiteral("2024050001")));
    EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Error);
    EXPECT_EQ(DumpSaleTables(), before);

    // The cashier changes the serial; the changed hand-over must be confirmed again.
    Type(window, QStringLiteral("自动编号"), QStringLiteral("2024050002"));
    // With the serial changed but not handed over again, the press raises a second message and
    // writes nothing.
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(DumpSaleTables(), before);
    // Handing over again carries the new serial to the checkout.
    Click(window, QStringLiteral("开台结算_按钮"));
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 流水编号 FROM 桌台 WHERE 编号 = 3")),
              QStringLiteral("2024050002"));
}

TEST_F(CheckoutPayment, refuses_changes_made_after_the_hand_over_until_confirmed_again)
{
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("10"));
    CheckoutWindow *checkout = ReadySale();
    const QStringList before = DumpSaleTables();

    Type(window, QStringLiteral("编辑框1"), QStringLiteral("3")); // amounts changed
    // Each edit made after the hand-over is refused with its own message, hence the two messages.
    Pay(checkout, QStringLiteral("500"));
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("2"));
    AddThroughKeypad(window, QStringLiteral("雪碧"), QStringLiteral("1")); // goods changed
    Click(checkout, QStringLiteral("确认收款"));
    ASSERT_EQ(dialogs.Messages().size(), 2);
    for (const auto &message : dialogs.Messages())
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("开台窗口的内容")))
            << message.text.toStdString();
    EXPECT_EQ(DumpSaleTables(), before);

    // Handing over again brings in the extra 雪碧: 130 + 4 = 134, on two goods lines.
    Click(window, QStringLiteral("开台结算_按钮"));
    Click(checkout, QStringLiteral("确认收款"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("134"));
    EXPECT_EQ(Dump(QStringLiteral("酒水账单")).size(), 2);
}

TEST_F(CheckoutPayment, open_table_window_cannot_close_while_the_checkout_is_open)
{
    CheckoutWindow *checkout = ReadySale();
    // Closing the open-table window is refused with a message while the checkout is open.
    window->close();
    RunDeferredDeletes();
    ASSERT_EQ(OpenTableWindow::Instance(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("结算窗口还开着，请先关闭结算窗口"));

    checkout->close(); // closing the checkout writes nothing
    RunDeferredDeletes();
    EXPECT_EQ(CheckoutWindow::Instance(), nullptr);
    EXPECT_TRUE(Dump(QStringLiteral("账单")).isEmpty());
    window->close();
    RunDeferredDeletes();
    EXPECT_EQ(OpenTableWindow::Instance(), nullptr);
}

TEST_F(CheckoutPayment, finds_a_member_by_the_card_taken_literally)
{
    // Cards holding % and _ check that those characters are not treated as wildcards.
    AddMember(QStringLiteral("8001"), QStringLiteral("甲"), 10);
    AddMember(QStringLiteral("8%"), QStringLiteral("乙"), 20);
    AddMember(QStringLiteral("80_1"), QStringLiteral("丙"), 30);
    CheckoutWindow *checkout = ReadySale();
    const auto shown = [checkout]() -> QString {
        return TextOf(checkout, QStringLiteral("会员姓名_编辑框")) + QLatin1Char('/')
            + TextOf(checkout, QStringLiteral("会员卡号_编辑框")) + QLatin1Char('/')
            + TextOf(checkout, QStringLiteral("会员积分_编辑框"));
    };
    QLineEdit *card = UnitOf<QLineEdit>(checkout, QStringLiteral("刷卡编辑框"));

    // The lookup runs on each keystroke and needs an exact match.
    QTest::keyClicks(card, QStringLiteral("80"));
    EXPECT_EQ(shown(), QStringLiteral("//")); // no card is "80"
    QTest::keyClicks(card, QStringLiteral("01"));
    EXPECT_EQ(shown(), QStringLiteral("甲/8001/10"));
    card->setText(QStringLiteral("8%"));
    EXPECT_EQ(shown(), QStringLiteral("乙/8%/20"));
    card->setText(QStringLiteral("80_1"));
    EXPECT_EQ(shown(), QStringLiteral("丙/80_1/30"));
    // "%" alone matches no card, so it is taken literally.
    card->setText(QStringLiteral("%"));
    EXPECT_EQ(shown(), QStringLiteral("//"));
    card->setText(QString());
    EXPECT_EQ(shown(), QStringLiteral("//"));

    // Nobody shown: the payment credits nobody.
    const QStringList members = Dump(QStringLiteral("会员"));
    // The member fields are empty when the payment is made.
    Pay(checkout, QStringLiteral("130"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    EXPECT_EQ(Dump(QStringLiteral("会员")), members);
}

TEST_F(CheckoutPayment, a_second_press_while_the_payment_runs_does_nothing)
{
    CheckoutWindow *checkout = ReadySale();
    QStringList texts;
    // The responder replaces the message box; its callback presses the payment button again while
    // the success message is up.
    DialogResponder responder;
    responder.message = [&](const QString &text, int, const QString &) {
        texts << text;
        if (text == QStringLiteral("开台成功"))
            Click(checkout, QStringLiteral("确认收款")); // pressed again during the message
        return 0;
    };
    SetDialogResponder(responder);
    Pay(checkout, QStringLiteral("130"));
    // Only one success message and one bill: the second press was ignored.
    EXPECT_EQ(texts, QStringList{QStringLiteral("开台成功")});
    EXPECT_EQ(Dump(QStringLiteral("账单")).size(), 1);
}

TEST_F(CheckoutPayment, a_table_opened_without_goods_writes_no_stock_or_goods_line)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("10"));
    // Table 4 is opened with one adult and no goods.
    window = OpenTable(4);
    Type(window, QStringLiteral("编辑框1"), QStringLiteral("1"));
    Click(window, QStringLiteral("开台结算_按钮"));
    Pay(CheckoutWindow::Instance(), QStringLiteral("48"));
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("开台成功"));
    EXPECT_EQ(Dump(QStringLiteral("账单")).size(), 1);
    EXPECT_TRUE(Dump(QStringLiteral("酒水账单")).isEmpty());
    // The stock of 可乐 stays at 10.
    EXPECT_EQ(Value(QStringLiteral("SELECT 数量 FROM 商品")), QStringLiteral("10"));
}

} // namespace
