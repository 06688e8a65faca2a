/*
 * Drives the purchase window from the main window's floor and checks what a purchase writes to the
 * shared database, what it says through scripted dialogs and what it prints. SetUp stores a visit
 * on table 3 with goods and a member, redirects tickets to a PDF and only then opens the main
 * window, so the floor loads that data. RunPurchaseWindow opens the window by the floor's
 * double-click, hands it to a test's driver, then closes it and flushes deferred deletes so each
 * test ends with no window left. Results are read back through SQL, the dialog log and the text
 * printer's job count. Two tests hang the ticket on a print server that never answers, one of them
 * in a child process.
 */
#include "MainWindowFixture.h"
#include "support/ChildTest.h"
#include "support/EventLoopGaps.h"
#include "support/FloorRows.h"
#include "support/GoodsRows.h"
#include "support/PrintJobWait.h"
#include "support/StuckPrintServer.h"

#include "data/Database.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/PenaltyWindow.h"
#include "frontofhouse/PurchaseWindow.h"
#include "frontofhouse/QuantityKeypad.h"
#include "platform/BackgroundWork.h"
#include "platform/MessageBox.h"
#include "platform/PrintJobs.h"
#include "platform/TextPrinter.h"
#include "platform/Windows.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// The serial and start time are the ones stored by PutVisit in SetUp, and they reappear in the
// expected ticket.
const QString serial = QStringLiteral("2024050001");
const QString startTime = QStringLiteral("2024年05月06日12时00分00秒");
// This is the title that refusals such as a missing purchase or missing payment are expected to
// carry.
const QString noticeTitle = QStringLiteral("提示信息！");

// A unit of the window itself, never the keypad's units of the same names.
template<typename Unit> Unit *UnitIn(QWidget *window, const char *name)
{
    // findChildren searches recursively, so it can also find units of a keypad whose parent is
    // this window. Comparing each unit's window() keeps only those whose top-level window is this
    // one. When nothing matches, the test is failed and null is returned.
    for (Unit *unit : window->findChildren<Unit *>(QString::fromUtf8(name))) {
        if (unit->window() == window)
            return unit;
    }
    ADD_FAILURE() << "no unit " << name;
    return nullptr;
}

QString Text(QWidget *window, const char *name)
{
    QWidget *unit = UnitIn<QWidget>(window, name);
    // The generic "text" property lets this read labels and line edits alike. A missing unit
    // yields an empty string after the failure.
    return unit ? unit->property("text").toString() : QString();
}

void Type(QWidget *window, const char *name, const QString &text)
{
    // setText fires textChanged once with the whole text, so the window's search and card lookup
    // react to the full value rather than to each key.
    UnitIn<QLineEdit>(window, name)->setText(text);
}

// A double-click as a mouse delivers it: a click, then the double-click event on the row.
void DoubleClick(QTreeWidget *list, QTreeWidgetItem *row)
{
    const QPoint where = list->visualItemRect(row).center();
    // The single click first makes the row current, as a real double-click's first press does,
    // before the double-click event arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
}

QStringList Column(QTreeWidget *list, int column)
{
    QStringList cells;
    // Only top-level rows are read; the lists compared here hold no child rows.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        cells << list->topLevelItem(row)->text(column);
    return cells;
}

// Table 3 in use after a sale (serial 2024050001, bill of 130), goods to pick and a member
// with card 8001; the main window shows the visit as the floor's double-click leaves it.
class PurchaseWindowTest : public MainWindowTest, public FloorRows
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The path is kept so that TearDown can close every connection to this file after the main
        // window is gone.
        databasePath = DatabaseFilePath();
        ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
        // The fifth argument is the deposit and the sixth the bill. A later test clears the table
        // by setting the price to 130 less 20, which is 110.
        billId = PutVisit(3, QStringLiteral("使用中"), serial, startTime, QStringLiteral("20"),
                          QStringLiteral("130"));
        // The arguments are name, price, stock, search code, unit and supplier. Cola costs 3 with
        // 8 in stock, sprite costs 4 with 20, and iced tea has no stock so that picking it is
        // refused.
        AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("8"),
                 QStringLiteral("KL"), QStringLiteral("瓶"), QStringLiteral("王五"));
        AddGoods(QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("20"),
                 QStringLiteral("XB"), QStringLiteral("瓶"), QStringLiteral("王五"));
        AddGoods(QStringLiteral("冰红茶"), QStringLiteral("3"), QStringLiteral("0"),
                 QStringLiteral("BHC"), QStringLiteral("瓶"), QStringLiteral("王五"));
        // A purchase of 20 moves this member's points from 10 to 30 and spending from 100 to 120,
        // while the count of 2 stays as it is.
        AddMember(QStringLiteral("8001"), QStringLiteral("李四"), 10, 2, 100);
        SetTextPrinterPdfFile(run.File(QStringLiteral("ticket.pdf")));

        // The main window opens only after the data is stored, so its floor shows table 3 in use
        // from the start.
        OpenMainWindow();
        ShowVisitOnPanel();
    }

    void TearDown() override
    {
        SetTextPrinterPdfFile({});
        MainWindowTest::TearDown();
        CloseEveryConnection(databasePath);
    }

    // Selects a table on the floor, as a click on its picture does.
    void SelectOnFloor(const QString &tableNumber)
    {
        QListWidget *floor = window->FormForTests()->房间列表框1;
        for (int row = 0; row < floor->count(); ++row) {
            if (floor->item(row)->text() == tableNumber) {
                floor->setCurrentRow(row);
                return;
            }
        }
        ADD_FAILURE() << "no table " << tableNumber.toStdString();
    }

    void ShowVisitOnPanel()
    {
        SelectOnFloor(QStringLiteral("3"));
        // These are asserted because the purchase window takes the visit from what the panel shows
        // when the double-click happens.
        ASSERT_EQ(window->FormForTests()->流水->text(), serial);
        ASSERT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("130"));
    }

    // Opens the purchase window by the floor's double-click on table 3 and hands it to the
    // driver; the window is not modal, so the floor stays usable while it is open. It is
    // gone when this returns.
    void RunPurchaseWindow(const std::function<void(PurchaseWindow *)> &drive)
    {
        // This acts on the floor's current row, which ShowVisitOnPanel or SelectOnFloor set
        // beforehand.
        window->TableListDoubleClicked();
        // A QPointer becomes null if the driver's actions destroy the window, which a successful
        // settlement does.
        QPointer<PurchaseWindow> purchase = FindOpenWindow<PurchaseWindow>();
        ASSERT_NE(purchase, nullptr);
        EXPECT_TRUE(purchase->isVisible());
        EXPECT_FALSE(purchase->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        drive(purchase);
        // The window is closed here only if the driver left it open and it is still the open
        // purchase window.
        if (purchase && FindOpenWindow<PurchaseWindow>() == purchase)
            purchase->close();
        // Deferred deletes are flushed so the closed window is really destroyed before the check
        // below and before any later RunPurchaseWindow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FindOpenWindow<PurchaseWindow>(), nullptr);
    }

    QTreeWidgetItem *GoodsRow(PurchaseWindow *purchase, const QString &name)
    {
        return GoodsRowNamed(UnitIn<QTreeWidget>(purchase, "商品列表"), name);
    }

    PurchaseKeypad *Pick(PurchaseWindow *purchase, const QString &name)
    {
        DoubleClick(UnitIn<QTreeWidget>(purchase, "商品列表"), GoodsRow(purchase, name));
        // Instance is null when the pick was refused, for example for goods out of stock, so
        // callers can tell a refusal from an open keypad.
        return PurchaseKeypad::Instance();
    }

    // Picks the goods and gives the quantity on the keypad's digit buttons, then OK.
    void Add(PurchaseWindow *purchase, const QString &name, const QString &digits)
    {
        PurchaseKeypad *keypad = Pick(purchase, name);
        ASSERT_NE(keypad, nullptr) << name.toStdString();
        for (const QChar digit : digits) {
            // Digits 1 to 9 map to 超级按钮1 to 超级按钮9, and 0 maps to 超级按钮10. For example, "10" clicks
            // 超级按钮1 and then 超级按钮10.
            const int button = digit == u'0' ? 10 : digit.digitValue();
            QTest::mouseClick(
                UnitIn<QAbstractButton>(
                    keypad, QStringLiteral("超级按钮%1").arg(button).toUtf8().constData()),
                Qt::LeftButton);
        }
        QTest::mouseClick(UnitIn<QAbstractButton>(keypad, "确定"), Qt::LeftButton);
        // The keypad is deleted later after OK. Flushing deferred deletes makes Instance return
        // null and lets the next Pick get a fresh keypad.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(PurchaseKeypad::Instance(), nullptr);
    }

    // 雪碧 ×2 at 4 and 可乐 ×4 at 3.
    void AddTwentyOfDrinks(PurchaseWindow *purchase)
    {
        Add(purchase, QStringLiteral("雪碧"), QStringLiteral("2"));
        Add(purchase, QStringLiteral("可乐"), QStringLiteral("4"));
    }

    static void Settle(QPointer<PurchaseWindow> purchase)
    {
        // click() emits the button's signals directly, without mouse events, so the settlement
        // runs before this returns.
        UnitIn<QPushButton>(purchase, "按钮1")->click();
    }

    // The goods lines, the bill, the table, the stock and the member of table 3's visit.
    QStringList VisitState()
    {
        // The five values are, in order, the goods lines, the bill price, table 3's total, the
        // stock by goods id, and the member's points, visits and spending. settledOnce holds them
        // after one settlement.
        QStringList state;
        for (const char *query :
             {"SELECT group_concat(商品名称 || '=' || 数量, ',') FROM 酒水账单",
              "SELECT 价格 FROM 账单", "SELECT 消费金额 FROM 桌台 WHERE 编号 = 3",
              "SELECT group_concat(商品名称 || '=' || 数量, ',') FROM "
              "(SELECT * FROM 商品 ORDER BY 编号)",
              "SELECT 消费积分 || '/' || 消费次数 || '/' || 消费金额 FROM 会员"})
            state << Value(QString::fromUtf8(query));
        return state;
    }

    QString databasePath;
    QString billId;
};

TEST_F(PurchaseWindowTest, purchase_with_member_raises_bill_table_points_and_lowers_stock)
{
    // autoPrintTicket is a string flag. "真" turns printing on; another test asserts that the
    // default is "假".
    currentSettings.autoPrintTicket = QStringLiteral("真");
    const int jobsBefore = TextPrinterJobCount();

    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        EXPECT_EQ(purchase->windowTitle(), QStringLiteral("购买商品窗口 - 3号桌"));
        EXPECT_EQ(purchase->pos(), QPoint(50, 50));
        // 传递消费 holds the visit's bill as it was when the window opened.
        EXPECT_EQ(Text(purchase, "传递消费"), QStringLiteral("130"));
        AddTwentyOfDrinks(purchase);
        EXPECT_EQ(Text(purchase, "酒水"), QStringLiteral("20"));
        QTreeWidget *lines = UnitIn<QTreeWidget>(purchase, "商品明细表");
        EXPECT_EQ(Column(lines, 1), (QStringList{QStringLiteral("雪碧"), QStringLiteral("可乐")}));
        // Column 2 is each line's amount, price times quantity: 4 × 2 = 8 and 3 × 4 = 12.
        EXPECT_EQ(Column(lines, 2), (QStringList{QStringLiteral("8"), QStringLiteral("12")}));

        Type(purchase, "刷卡编辑框", QStringLiteral("8001"));
        EXPECT_EQ(Text(purchase, "会员姓名_编辑框"), QStringLiteral("李四"));
        EXPECT_EQ(Text(purchase, "会员积分_编辑框"), QStringLiteral("10"));
        // Only an empty received box is refused: 1 against a purchase of 20 is taken.
        Type(purchase, "编辑框1", QStringLiteral("1"));
        Settle(purchase);
    });

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("购买成功")});
    EXPECT_EQ(dialogs.Messages().value(0).style, 0);
    // The bill and the table's total both become 130 + 20 = 150.
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("150"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 消费金额 FROM 桌台 WHERE 编号 = 3")),
              QStringLiteral("150"));
    // Each goods' stock falls by the quantity sold: cola from 8 to 4 and sprite from 20 to 18.
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(商品名称 || '=' || 数量, ',') FROM "
                                   "(SELECT * FROM 商品 ORDER BY 编号)")),
              QStringLiteral("可乐=4,雪碧=18,冰红茶=0"));
    // Lines are stored in pick order, each with its amount, its quantity and the visit's serial.
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(商品名称 || ',' || 商品价格 || ',' || "
                                   "数量 || ',' || 流水编号, ';') FROM "
                                   "(SELECT * FROM 酒水账单 ORDER BY 编号)")),
              QStringLiteral("雪碧,8,2,2024050001;可乐,12,4,2024050001"));
    // The member is credited with the purchase of 20: points go from 10 to 30 and spending from
    // 100 to 120, while the visit count stays 2.
    EXPECT_EQ(
        Value(QStringLiteral("SELECT 消费积分 || '/' || 消费次数 || '/' || 消费金额 FROM 会员")),
        QStringLiteral("30.0/2/120.0"));
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("150"));
    EXPECT_EQ(Column(window->FormForTests()->商品明细表, 1),
              (QStringList{QStringLiteral("雪碧"), QStringLiteral("可乐")}));
    ASSERT_TRUE(WaitForPrintJobs());
    // Exactly one ticket is printed for the settlement.
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore + 1);
}

TEST_F(PurchaseWindowTest, purchase_ticket_prints_this_purchase_with_the_captured_visit)
{
    Settings settings;
    settings.ticketTitle = QStringLiteral("欢迎光临");
    settings.ticketSeparator = QStringLiteral("----");
    settings.ticketBottomInfo = QStringLiteral("谢谢惠顾");
    settings.ticketHotline = QStringLiteral("订餐电话：123");
    settings.ticketOtherInfo = QStringLiteral("再见");
    // Every line, the last one included, ends in CRLF. The total line shows this purchase's 20,
    // not the bill of 150, and the goods lines give name, quantity and amount.
    const QString expected = QStringList{
        QString(),
        QStringLiteral("            欢迎光临"),
        QStringLiteral("----"),
        QStringLiteral("     此票据不被作为结算使用 "),
        QStringLiteral("  订餐电话：123"),
        QString(),
        QStringLiteral("----"),
        QStringLiteral("  编号：2024050001"),
        QStringLiteral("  日期：2024年05月06日12时00分00秒"),
        QString(),
        QStringLiteral("----"),
        QStringLiteral("  名称         数量       价格"),
        QString(),
        QStringLiteral("----"),
        QStringLiteral("  雪碧       2      8"),
        QStringLiteral("  可乐       4      12"),
        QString(),
        QStringLiteral("----"),
        QStringLiteral("  合    计：20"),
        QString(),
        QStringLiteral("----"),
        QStringLiteral("  谢谢惠顾"),
        QStringLiteral("  订餐电话：123"),
        QStringLiteral("  再见"),
    }.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");

    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        AddTwentyOfDrinks(purchase);
        // The panel moves on to another table meanwhile: the ticket keeps the captured visit.
        window->FormForTests()->流水->setText(QStringLiteral("2024050009"));
        window->FormForTests()->开始时间->setText(QString());
        // PurchaseTicket is called with a local Settings, so it builds the text without reading
        // currentSettings and without printing.
        EXPECT_EQ(purchase->PurchaseTicket(settings), expected);
        purchase->close();
    });
}

TEST_F(PurchaseWindowTest, settling_refuses_without_goods_or_amount_received)
{
    currentSettings.autoPrintTicket = QStringLiteral("真");
    const int jobsBefore = TextPrinterJobCount();
    const QStringList before = DumpSaleTables();

    RunPurchaseWindow([&](QPointer<PurchaseWindow> purchase) {
        // The first settle has 100 received but no goods. The second has goods but an empty
        // received box. Both must be refused.
        Type(purchase, "编辑框1", QStringLiteral("100"));
        Settle(purchase);
        // A refusal leaves the window open, so the driver can go on using it.
        ASSERT_TRUE(purchase && purchase->isVisible());
        Add(purchase, QStringLiteral("可乐"), QStringLiteral("1"));
        Type(purchase, "编辑框1", QString());
        Settle(purchase);
        ASSERT_TRUE(purchase && purchase->isVisible());
        purchase->close(); // closing writes nothing
    });

    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("亲您没有添加商品噢"));
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("亲您没有收款噢"));
    for (const ScriptedDialogs::Message &message : dialogs.Messages()) {
        EXPECT_EQ(message.style, 64);
        EXPECT_EQ(message.title, noticeTitle);
    }
    // The unchanged dump of the sale tables and the unchanged job count show that neither refusal
    // nor closing the window wrote or printed anything.
    EXPECT_EQ(DumpSaleTables(), before);
    ASSERT_TRUE(WaitForPrintJobs());
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore);
}

TEST_F(PurchaseWindowTest, goods_without_stock_are_refused_at_the_pick)
{
    // One goods has stock 0.5, below one whole unit, and one has stock -2, to probe the pick's
    // stock test.
    Exec(QStringLiteral("INSERT INTO 商品 (商品名称, 商品价格, 数量, 提供商姓名, 提供商电话) "
                        "VALUES ('半瓶', '3', '0.5', '赵六', '139'), "
                        "('欠货', '3', '-2', '赵六', '139')"));
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        // Iced tea with 0 and 半瓶 with 0.5 are both refused at the pick, before any keypad opens.
        // The message below reports 半瓶's stock as 0.
        for (const char *name : {"冰红茶", "半瓶"}) {
            SCOPED_TRACE(name);
            dialogs.ClearMessages();
            EXPECT_EQ(Pick(purchase, QString::fromUtf8(name)), nullptr);
            ASSERT_EQ(dialogs.Messages().size(), 1);
            EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("库存不足"));
            EXPECT_EQ(dialogs.Messages()[0].style, 64);
            // The refused pick is still recorded as the window's picked goods.
            EXPECT_EQ(purchase->PickedGoods().goodsName, QString::fromUtf8(name));
        }
        EXPECT_EQ(dialogs.LastMessage(),
                  QStringLiteral("半瓶库存不足现在剩余0件\r\n请联系提供商进货\r\n赵六：139"));

        // A stock below zero reaches the keypad, whose own test refuses any quantity.
        dialogs.ClearMessages();
        PurchaseKeypad *keypad = Pick(purchase, QStringLiteral("欠货"));
        ASSERT_NE(keypad, nullptr);
        QTest::mouseClick(UnitIn<QAbstractButton>(keypad, "超级按钮1"), Qt::LeftButton);
        QTest::mouseClick(UnitIn<QAbstractButton>(keypad, "确定"), Qt::LeftButton);
        // The keypad's refusal has its own wording, giving the stock as -2 without the 现在 and 件 of
        // the pick's message.
        EXPECT_EQ(dialogs.LastMessage(),
                  QStringLiteral("欠货库存不足剩余-2\r\n请联系提供商进货\r\n赵六：139"));
        // No goods line is added after a refused quantity.
        EXPECT_EQ(UnitIn<QTreeWidget>(purchase, "商品明细表")->topLevelItemCount(), 0);
        purchase->close();
    });
}

TEST_F(PurchaseWindowTest, keypad_counts_what_the_list_holds_and_each_goods_stock_is_lowered)
{
    // This second cola has the same name and code, costs 2.5 and has 6 in stock. AddGoods returns
    // its id.
    const QString otherCola = AddGoods(QStringLiteral("可乐"), QStringLiteral("2.5"),
                                       QStringLiteral("6"), QStringLiteral("KL"));
    RunPurchaseWindow([&](QPointer<PurchaseWindow> purchase) {
        // With 5 of the first cola already in the list, asking for 4 more gives 9, which exceeds
        // the stock of 8. The refusal shows the stock, and the keypad stays open.
        Add(purchase, QStringLiteral("可乐"), QStringLiteral("5"));
        PurchaseKeypad *keypad = Pick(purchase, QStringLiteral("可乐"));
        ASSERT_NE(keypad, nullptr);
        QTest::mouseClick(UnitIn<QAbstractButton>(keypad, "超级按钮4"), Qt::LeftButton);
        QTest::mouseClick(UnitIn<QAbstractButton>(keypad, "确定"), Qt::LeftButton);
        EXPECT_EQ(dialogs.MessageTexts(),
                  QStringList{QStringLiteral(
                      "可乐库存不足剩余8\r\n请联系提供商进货\r\n王五：13800000000")});
        EXPECT_EQ(dialogs.Messages().value(0).title, QStringLiteral("库存不足"));
        ASSERT_EQ(PurchaseKeypad::Instance(), keypad);
        keypad->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QTreeWidget *goods = UnitIn<QTreeWidget>(purchase, "商品列表");
        // The fourth row is the goods added last, that is, the second cola.
        DoubleClick(goods, goods->topLevelItem(3)); // the other 可乐
        ASSERT_NE(PurchaseKeypad::Instance(), nullptr);
        QTest::mouseClick(UnitIn<QAbstractButton>(PurchaseKeypad::Instance(), "超级按钮4"),
                          Qt::LeftButton);
        QTest::mouseClick(UnitIn<QAbstractButton>(PurchaseKeypad::Instance(), "确定"),
                          Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTreeWidget *lines = UnitIn<QTreeWidget>(purchase, "商品明细表");
        // Column 0 holds the goods id, 1 and otherCola. The two colas stay separate lines even
        // though their names are the same.
        EXPECT_EQ(Column(lines, 0), (QStringList{QStringLiteral("1"), otherCola}));
        EXPECT_EQ(Column(lines, 3), (QStringList{QStringLiteral("5"), QStringLiteral("4")}));
        Type(purchase, "编辑框1", QStringLiteral("100"));
        Settle(purchase);
    });

    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("购买成功"));
    // Each cola's own stock falls by its own line: 8 − 5 = 3 and 6 − 4 = 2.
    EXPECT_EQ(Values(QStringLiteral("SELECT 数量 FROM 商品 WHERE 商品名称 = '可乐' ORDER BY 编号")),
              QStringLiteral("3|2"));
}

TEST_F(PurchaseWindowTest, search_and_removal_of_goods_lines)
{
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        QTreeWidget *goods = UnitIn<QTreeWidget>(purchase, "商品列表");
        EXPECT_EQ(Column(goods, 1).size(), 3);
        const struct
        {
            const char *text;
            QStringList names;
        } searches[] = {
            {"L", {QStringLiteral("可乐")}},
            {"B", {QStringLiteral("雪碧"), QStringLiteral("冰红茶")}},
            {"ZZ", {}},
            {"%", {}}, // taken literally
            {"", {QStringLiteral("可乐"), QStringLiteral("雪碧"), QStringLiteral("冰红茶")}},
        };
        for (const auto &search : searches) {
            Type(purchase, "编辑框6", QString::fromUtf8(search.text));
            EXPECT_EQ(Column(goods, 1), search.names) << search.text;
        }

        AddTwentyOfDrinks(purchase);
        QTreeWidget *lines = UnitIn<QTreeWidget>(purchase, "商品明细表");
        // A double-click on a goods line removes it. Dropping sprite's 8 leaves cola's 12 as the
        // total.
        DoubleClick(lines, lines->topLevelItem(0));
        EXPECT_EQ(Column(lines, 1), QStringList{QStringLiteral("可乐")});
        EXPECT_EQ(Text(purchase, "酒水"), QStringLiteral("12"));
        purchase->close();
    });
}

TEST_F(PurchaseWindowTest, member_card_is_taken_literally_and_no_member_is_credited_without_one)
{
    const QString memberBefore
        = Value(QStringLiteral("SELECT 消费积分 || '/' || 消费金额 FROM 会员"));
    ASSERT_EQ(currentSettings.autoPrintTicket, QStringLiteral("假"));
    const int jobsBefore = TextPrinterJobCount();
    RunPurchaseWindow([&](QPointer<PurchaseWindow> purchase) {
        Type(purchase, "刷卡编辑框", QStringLiteral("8001"));
        EXPECT_EQ(Text(purchase, "会员卡号_编辑框"), QStringLiteral("8001"));
        // Card numbers must match exactly, so "800%" and "800_" do not find 8001 as LIKE wildcards
        // would. A card that matches nothing clears the member fields.
        for (const char *card : {"800%", "800_", "9999"}) {
            Type(purchase, "刷卡编辑框", QString::fromUtf8(card));
            EXPECT_EQ(Text(purchase, "会员姓名_编辑框"), QString()) << card;
            EXPECT_EQ(Text(purchase, "会员卡号_编辑框"), QString()) << card;
        }
        Add(purchase, QStringLiteral("可乐"), QStringLiteral("2"));
        Type(purchase, "编辑框1", QStringLiteral("6"));
        // With no member, 2 × 3 = 6 is added, raising the bill from 130 to 136 and leaving the
        // member unchanged. Success closes the window.
        Settle(purchase);
        EXPECT_FALSE(purchase && purchase->isVisible());
    });
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("购买成功")});
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("136"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 消费积分 || '/' || 消费金额 FROM 会员")), memberBefore);
    ASSERT_TRUE(WaitForPrintJobs());
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore); // printing is off
}

TEST_F(PurchaseWindowTest, window_keeps_its_visit_when_the_floor_moves_on)
{
    RunPurchaseWindow([&](QPointer<PurchaseWindow> purchase) {
        AddTwentyOfDrinks(purchase);
        Type(purchase, "编辑框1", QStringLiteral("20"));
        // A minute refresh, then table 1 selected on the floor.
        window->RefreshFloor();
        SelectOnFloor(QStringLiteral("1"));
        ASSERT_EQ(window->CurrentVisit().tableId, QStringLiteral("1"));
        Settle(purchase);
    });

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("购买成功")});
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("150"));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(编号 || ':' || 消费金额, ',') FROM "
                                   "(SELECT * FROM 桌台 WHERE 编号 IN (1, 3) ORDER BY 编号)")),
              QStringLiteral("1:,3:150"));
    // The panel shows table 1 now: its total is not this visit's.
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QString());
}

TEST_F(PurchaseWindowTest, double_click_on_another_table_is_refused_naming_the_open_one)
{
    // A second visit on table 1 has a bill of 60 and a deposit of 10. The floor is refreshed below
    // so that it shows this visit, and table 3 is reselected.
    PutVisit(1, QStringLiteral("使用中"), QStringLiteral("2024050002"), startTime,
             QStringLiteral("10"), QStringLiteral("60"));
    window->RefreshFloor();
    ShowVisitOnPanel();
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        AddTwentyOfDrinks(purchase);
        Type(purchase, "编辑框1", QStringLiteral("20"));
        SelectOnFloor(QStringLiteral("1"));
        const QStringList before = DumpSaleTables();
        // While a window is open for table 3, a double-click on table 1 is refused and writes
        // nothing.
        window->TableListDoubleClicked();
        // Refused with a word naming the open window's table; nothing written anywhere.
        EXPECT_EQ(dialogs.MessageTexts(),
                  QStringList{QStringLiteral("购买窗口已为3号桌打开，请先完成或关闭它")});
        EXPECT_EQ(DumpSaleTables(), before);
        EXPECT_EQ(FindOpenWindow<PurchaseWindow>(), purchase);
        EXPECT_EQ(Text(purchase, "传递消费"), QStringLiteral("130"));
        // The same table again just brings the window forward.
        SelectOnFloor(QStringLiteral("3"));
        // Double-clicking the open window's own table adds no message; the count stays at the one
        // refusal.
        window->TableListDoubleClicked();
        EXPECT_EQ(dialogs.Messages().size(), 1);
        dialogs.ClearMessages();
        Settle(purchase);
    });

    EXPECT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("购买成功")});
    // Only table 3's bill gains the 20; table 1's bill and total keep their 60.
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(流水编号 || ':' || 价格, ',') FROM "
                                   "(SELECT * FROM 账单 ORDER BY 编号)")),
              QStringLiteral("2024050001:150,2024050002:60"));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(编号 || ':' || 消费金额, ',') FROM "
                                   "(SELECT * FROM 桌台 WHERE 编号 IN (1, 3) ORDER BY 编号)")),
              QStringLiteral("1:60,3:150"));
}

TEST_F(PurchaseWindowTest, table_cleared_while_the_window_is_open_refuses_the_purchase)
{
    QStringList afterClearing;
    RunPurchaseWindow([&](QPointer<PurchaseWindow> purchase) {
        AddTwentyOfDrinks(purchase);
        Type(purchase, "编辑框1", QStringLiteral("20"));
        // Cleared meanwhile: vacant, the bill closed at its price less the deposit.
        Exec(QStringLiteral("UPDATE 桌台 SET 状态 = '虚席以待', 流水编号 = '', 时间 = '', "
                            "押金 = '', 消费金额 = '' WHERE 编号 = 3"));
        Exec(QStringLiteral("UPDATE 账单 SET 价格 = '110', 押金 = ''"));
        afterClearing = DumpSaleTables();
        Settle(purchase);
        ASSERT_TRUE(purchase && purchase->isVisible());
        purchase->close();
    });

    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("购买失败"));
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral("已清台或换台")));
    // The refused settlement writes nothing beyond the clearing. The panel is not refreshed, so it
    // still shows 130.
    EXPECT_EQ(DumpSaleTables(), afterClearing);
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("130"));
}

// Every way the cashier may press 结算打印 again: a click, and the keys a button or the received
// box takes.
void PressSettleAgain(QPointer<PurchaseWindow> purchase)
{
    // There are up to three rounds, stopping once the window is destroyed. The QPointer turns null
    // then, so no key reaches a deleted unit.
    for (int press = 0; press < 3 && purchase; ++press) {
        QPushButton *settle = UnitIn<QPushButton>(purchase, "按钮1");
        settle->click();
        QTest::mouseClick(settle, Qt::LeftButton);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            if (purchase)
                QTest::keyClick(UnitIn<QPushButton>(purchase, "按钮1"), key);
        }
        if (purchase)
            QTest::keyClick(UnitIn<QLineEdit>(purchase, "编辑框1"), Qt::Key_Return);
        // processEvents delivers whatever the presses queued before the next round.
        QCoreApplication::processEvents();
    }
}

// These are VisitState's values after exactly one settlement of the 20 in drinks with member 8001:
// the lines, bill 150, table total 150, the lowered stock, and points and spending raised by 20.
const QStringList settledOnce{QStringLiteral("雪碧=2,可乐=4"), QStringLiteral("150"),
                              QStringLiteral("150"), QStringLiteral("可乐=4,雪碧=18,冰红茶=0"),
                              QStringLiteral("30.0/2/120.0")};

// Clicks the window system has queued for the button and delivers once the UI thread runs
// events again, as quick presses made while the settlement runs are.
void QueueClicks(QPushButton *button, int clicks)
{
    // The events are posted rather than sent. They wait in the queue until the settlement lets the
    // event loop run, as quick presses made by a real user would.
    const QPointF where = QRectF(button->rect()).center();
    for (int click = 0; click < clicks; ++click) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(button,
                                        new QMouseEvent(type, where, button->mapToGlobal(where),
                                                        Qt::LeftButton, Qt::LeftButton,
                                                        Qt::NoModifier));
        }
    }
}

TEST_F(PurchaseWindowTest, settles_once_whatever_presses_and_keys_arrive)
{
    currentSettings.autoPrintTicket = QStringLiteral("真");
    const int jobsBefore = TextPrinterJobCount();
    QPointer<PurchaseWindow> open;
    QStringList messages;
    DialogResponder responder;
    // The responder sees every message. On the success message it presses settle again while that
    // message is still up, and it returns 0 to every dialog.
    responder.message = [&](const QString &text, int, const QString &) {
        messages << text;
        if (text == QStringLiteral("购买成功"))
            PressSettleAgain(open); // while the success message is up
        return 0;
    };
    SetDialogResponder(responder);
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        open = purchase;
        AddTwentyOfDrinks(purchase);
        Type(purchase, "刷卡编辑框", QStringLiteral("8001"));
        Type(purchase, "编辑框1", QStringLiteral("20"));
        // Three queued clicks are posted before the settle, so they arrive while the settlement
        // runs.
        QueueClicks(UnitIn<QPushButton>(purchase, "按钮1"), 3);
        Settle(purchase);
        PressSettleAgain(open); // while the window closes and the ticket prints
    });
    ASSERT_TRUE(WaitForPrintJobs());

    // However many presses and keys arrive, there is one success message, one settlement in the
    // database and one ticket.
    EXPECT_EQ(messages, QStringList{QStringLiteral("购买成功")});
    EXPECT_EQ(VisitState(), settledOnce);
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore + 1);
}

// The print server takes the ticket's connection and never answers. In a process of its own,
// so that no thread there has found the system's print server before.
TEST_F(PurchaseWindowTest, a_print_server_that_never_answers_holds_neither_the_till_nor_the_sale)
{
    // The child process is allowed six print time limits to finish.
    ExpectChildTestPasses(QStringLiteral("StuckPrintServerChild.purchase"),
                          PrintJobs::timeLimitMs * 6);
}

class StuckPrintServerChild : public PurchaseWindowTest
{
};

TEST_F(StuckPrintServerChild, purchase)
{
    // This test only runs when started as a child by the test above; otherwise it is skipped.
    if (!RunsAsChildTest())
        GTEST_SKIP() << "started only by PurchaseWindowTest";
    // The server is held in a unique_ptr so that the test can shut it down at the end with reset.
    auto server = std::make_unique<StuckPrintServer>();
    ASSERT_TRUE(server->IsListening());
    currentSettings.autoPrintTicket = QStringLiteral("真");
    // With no PDF file set, the ticket goes to the system's print server, which the stuck server
    // stands in front of.
    SetTextPrinterPdfFile({});
    QPointer<PurchaseWindow> open;
    QStringList messages;
    DialogResponder responder;
    responder.message = [&](const QString &text, int, const QString &) {
        messages << text;
        if (text == QStringLiteral("购买成功"))
            PressSettleAgain(open);
        return 0;
    };
    SetDialogResponder(responder);
    QElapsedTimer sinceSettled;
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        open = purchase;
        AddTwentyOfDrinks(purchase);
        Type(purchase, "刷卡编辑框", QStringLiteral("8001"));
        Type(purchase, "编辑框1", QStringLiteral("20"));
        sinceSettled.start();
        Settle(purchase);
        PressSettleAgain(open);
    });
    // The sale is stored at once, one ticket is under way, the window is gone.
    EXPECT_EQ(VisitState(), settledOnce);
    // The sale is already stored while its ticket is still waiting, so printing does not hold back
    // the settlement.
    EXPECT_EQ(PrintJobs::Waiting(), 1);
    EXPECT_EQ(window->FormForTests()->合计金额->text(), QStringLiteral("150"));

    // The event loop runs on while the ticket hangs, until the cashier reads that it was not
    // printed.
    const QString notPrinted = QStringLiteral("票据没有打印");
    // The event loop runs until the not-printed message appears or the time limit plus 20 seconds
    // passes. The longest gap between event loop passes is returned.
    const qint64 longestGapMs = LongestEventLoopGapMs(
        [&] { return !messages.filter(notPrinted).isEmpty(); }, PrintJobs::timeLimitMs + 20000);

    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("购买成功"));
    EXPECT_TRUE(messages[1].startsWith(notPrinted));
    // Told within the time limit (and a margin for a loaded machine), not when the server
    // answers.
    EXPECT_LT(sinceSettled.elapsed(), PrintJobs::timeLimitMs + 5000);
    // Gaps under 100 ms show that the till kept responding while the ticket hung.
    EXPECT_LT(longestGapMs, 100);
    EXPECT_EQ(VisitState(), settledOnce);

    // The server's end fails the job stuck on it.
    server.reset();
    // Closing the server fails the stuck job. Waiting until no background work is busy shows that
    // this failure adds no third message.
    EXPECT_TRUE(QTest::qWaitFor([] { return !BackgroundWork::IsBusy(); }, 60000));
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(PurchaseWindowTest, a_double_click_after_a_purchase_opens_the_window_at_once)
{
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        AddTwentyOfDrinks(purchase);
        Type(purchase, "编辑框1", QStringLiteral("20"));
        Settle(purchase);
    });
    ASSERT_EQ(dialogs.MessageTexts(), QStringList{QStringLiteral("购买成功")});

    // No other click, no refresh: the floor still knows the selected table.
    QListWidget *floor = window->FormForTests()->房间列表框1;
    // After the purchase, the floor's current item is still table 3, with no other click or
    // refresh in between.
    ASSERT_EQ(floor->currentItem() ? floor->currentItem()->text() : QString(), QStringLiteral("3"));
    // The window must be exposed before the item's rectangle and the mouse events can hit real
    // geometry.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint where = floor->visualItemRect(floor->currentItem()).center();
    QTest::mouseClick(floor->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(floor->viewport(), Qt::LeftButton, {}, where);
    PurchaseWindow *again = FindOpenWindow<PurchaseWindow>();
    ASSERT_NE(again, nullptr);
    // The new window shows the bill of 150 written by the purchase, not the 130 from before.
    EXPECT_EQ(Text(again, "传递消费"), QStringLiteral("150"));
    again->close();
}

TEST_F(PurchaseWindowTest, a_penalty_keeps_a_purchase_settled_while_its_window_was_open)
{
    // The penalty window is opened before the purchase, so it is already open when the bill
    // changes.
    window->FormForTests()->罚金菜单项->trigger();
    QPointer<PenaltyWindow> penalty = FindOpenWindow<PenaltyWindow>();
    ASSERT_NE(penalty, nullptr);
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        AddTwentyOfDrinks(purchase);
        Type(purchase, "编辑框1", QStringLiteral("20"));
        Settle(purchase);
    });
    ASSERT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("150"));
    ASSERT_TRUE(penalty);

    UnitIn<QLineEdit>(penalty, "编辑框1")->setText(QStringLiteral("5"));
    UnitIn<QPushButton>(penalty, "按钮1")->click();
    EXPECT_EQ(dialogs.LastMessage(), QStringLiteral("罚金扣除成功，结账已完成"));
    // The bill's total as stored when the penalty was written, less the penalty.
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 || '|' || 押金 FROM 账单")),
              QStringLiteral("145|"));
    EXPECT_EQ(Value(QStringLiteral("SELECT 状态 FROM 桌台 WHERE 编号 = 3")),
              QStringLiteral("虚席以待"));
}

TEST_F(PurchaseWindowTest, no_printer_says_so_once_and_keeps_the_purchase)
{
    currentSettings.autoPrintTicket = QStringLiteral("真");
    SetTextPrinterPdfFile({});
    // A printer name that does not exist makes the ticket fail once the sale is stored. The
    // expected result is one not-printed message after the success message, with the sale kept.
    SetTextPrinterName(QStringLiteral("没有这台打印机"));
    RunPurchaseWindow([&](PurchaseWindow *purchase) {
        AddTwentyOfDrinks(purchase);
        Type(purchase, "编辑框1", QStringLiteral("20"));
        Settle(purchase);
    });
    ASSERT_TRUE(WaitForPrintJobs());
    SetTextPrinterName({});

    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("购买成功"));
    EXPECT_TRUE(dialogs.Messages()[1].text.startsWith(QStringLiteral("票据没有打印")));
    EXPECT_EQ(Value(QStringLiteral("SELECT 价格 FROM 账单")), QStringLiteral("150"));
}

} // namespace
