/*
 * Runs one sale end to end from the floor. Double-clicking table 3 opens the open-table window,
 * and its keypad adds two colas. The checkout then takes a member card and a payment. The test
 * afterwards reads each table the sale writes, the printer's job count and the floor's display.
 */
#include "OpenTableFixture.h"
#include "TableFloorFixture.h"
#include "support/PrintJobWait.h"

namespace {

using CheckoutFromFloor = TableFloor;

// The whole opening of a table as the cashier does it: the floor's double-click, the
// open-table window with its keypad, the checkout with a member card and the payment.
TEST_F(CheckoutFromFloor, a_sale_opens_the_table_on_the_floor)
{
    // Price, deposit and print settings the sale reads: adults 38, children 18, deposit 10, two
    // printed copies.
    for (const auto &[column, value] :
         {std::pair{"成人", "38"}, std::pair{"儿童", "18"}, std::pair{"押金", "10"},
          std::pair{"是否打印", "真"}, std::pair{"打印页数", "2"}})
        SetSetting(QString::fromUtf8(column), QString::fromUtf8(value));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 商品 (商品名称, 商品价格, 数量, 单位, 拼音) "
                                          "VALUES ('可乐', '3', '10', '瓶', 'KL')")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO 会员 (卡号, 姓名, 消费积分, 消费次数, "
                                          "消费金额) VALUES ('8001', '王五', 50, 4, 200)")));
    // Print output goes to a PDF file in the run folder so jobs can be counted; the file is reset
    // at the end.
    SetTextPrinterPdfFile(run.File(QStringLiteral("ticket.pdf")));
    const int jobsBefore = TextPrinterJobCount();
    OpenMainWindow();
    SelectTableOnFloor(3);
    window->TableListDoubleClicked();

    OpenTableWindow *openTable = OpenTableWindow::Instance();
    ASSERT_NE(openTable, nullptr);
    Type(openTable, QStringLiteral("编辑框1"), QStringLiteral("2"));
    Type(openTable, QStringLiteral("编辑框2"), QStringLiteral("1"));
    QTreeWidget *goods = UnitOf<QTreeWidget>(openTable, QStringLiteral("商品列表"));
    ASSERT_EQ(goods->topLevelItemCount(), 1);
    // Double-clicking the only goods row opens the keypad for its quantity.
    DoubleClickRow(goods, goods->topLevelItem(0));
    OpenTableKeypad *keypad = OpenTableKeypad::Instance();
    ASSERT_NE(keypad, nullptr);
    Click(keypad, QStringLiteral("超级按钮2"));
    Click(keypad, QStringLiteral("确定"));
    // 130 = 2 adults × 38 + 1 child × 18 (94) + 2 colas × 3 (6) + a deposit of 10 for each of the
    // 3 people (30).
    EXPECT_EQ(TextOf(openTable, QStringLiteral("合计")), QStringLiteral("130"));
    Click(openTable, QStringLiteral("开台结算_按钮"));

    CheckoutWindow *checkout = CheckoutWindow::Instance();
    ASSERT_NE(checkout, nullptr);
    Type(checkout, QStringLiteral("刷卡编辑框"), QStringLiteral("8001"));
    for (const char *digit : {"超级按钮2", "超级按钮10", "超级按钮10"})
        Click(checkout, QString::fromUtf8(digit));
    // 70 is the change on 200 received against the 130 due.
    EXPECT_EQ(TextOf(checkout, QStringLiteral("找零")), QStringLiteral("70"));
    Click(checkout, QStringLiteral("确认收款"));
    RunDeferredDeletes();

    // The whole sale raises exactly one message.
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("开台成功")});
    EXPECT_EQ(OpenTableWindow::Instance(), nullptr);
    EXPECT_EQ(CheckoutWindow::Instance(), nullptr);

    Recordset rows;
    rows.Bind(&db);
    ASSERT_TRUE(rows.Open(QStringLiteral("SELECT * FROM 桌台 WHERE 桌号 = 3")));
    EXPECT_EQ(rows.ReadText(QStringLiteral("状态")), QStringLiteral("使用中"));
    EXPECT_EQ(rows.ReadText(QStringLiteral("流水编号")), QStringLiteral("2024030001"));
    EXPECT_EQ(rows.ReadText(QStringLiteral("时间")), DateTimeText(now));
    EXPECT_EQ(rows.ReadText(QStringLiteral("消费金额")), QStringLiteral("130"));
    // 30 is the deposit of 10 for each of the three people.
    EXPECT_EQ(rows.ReadText(QStringLiteral("押金")), QStringLiteral("30"));

    ASSERT_TRUE(rows.Open(QStringLiteral("账单")));
    ASSERT_EQ(rows.RecordCount(), 1);
    QStringList bill;
    for (const char *column : {"桌号", "人次", "成人", "儿童", "价格", "押金", "流水编号"})
        bill << rows.ReadText(QString::fromUtf8(column));
    // 人次 3 is the two adults plus one child.
    EXPECT_EQ(bill, (QStringList{"3", "3", "2", "1", "130", "30", "2024030001"}));
    // Filled by the database with its own local time of insertion.
    EXPECT_TRUE(ReadStoredDateTime(rows.ReadText(QStringLiteral("时间"))).has_value());

    ASSERT_TRUE(rows.Open(QStringLiteral("酒水账单")));
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.ReadText(QStringLiteral("流水编号")), QStringLiteral("2024030001"));
    EXPECT_EQ(rows.ReadText(QStringLiteral("数量")), QStringLiteral("2"));
    ASSERT_TRUE(rows.Open(QStringLiteral("SELECT 数量 FROM 商品")));
    // Stock drops by the 2 colas sold, from 10 to 8.
    EXPECT_EQ(rows.ReadText(QStringLiteral("数量")), QStringLiteral("8"));
    ASSERT_TRUE(rows.Open(QStringLiteral("SELECT * FROM 会员")));
    // The member gains 130 in points (50 to 180) and in spending (200 to 330), and one more visit.
    EXPECT_EQ(rows.ReadText(QStringLiteral("消费积分")), QStringLiteral("180"));
    EXPECT_EQ(rows.ReadText(QStringLiteral("消费次数")), QStringLiteral("5"));
    EXPECT_EQ(rows.ReadText(QStringLiteral("消费金额")), QStringLiteral("330"));

    // Printing may finish after the payment returns, so the wait comes before the job count is
    // read.
    ASSERT_TRUE(WaitForPrintJobs());
    // One job for each configured copy.
    EXPECT_EQ(TextPrinterJobCount() - jobsBefore, 2);
    SetTextPrinterPdfFile({});
    EXPECT_EQ(Picture(3), 1); // the floor shows the table in use at once
    EXPECT_EQ(Column(SeatList(), 2).value(2), QStringLiteral("使用中"));
}

} // namespace
