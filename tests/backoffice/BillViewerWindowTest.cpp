#include "support/PrintJobWait.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"

#include "backoffice/BillViewerWindow.h"
#include "backoffice/HtmlView.h"
#include "data/Configuration.h"
#include "data/Database.h"
#include "data/SharedDatabase.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A new database with bills on 2024-03-04 and 2024-03-05, the clock at 2024-03-05 12:00,
// the shared units connected, and the window open.
class BillViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run.CreateDatabase();
        SetClockForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(12, 0)); });
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), TempRunFolder::TestDatabasePassword()));
        AddBill("1", "128", "202403-0001", "2024-03-05 08:00:00");
        AddBill("2", "256.5", "202403-0002", "2024-03-05 11:00:00");
        AddBill("9", "77", "202403-0000", "2024-03-04 19:00:00");
        window = ShowBillViewerWindow();
    }

    void TearDown() override
    {
        if (FindOpenWindow<BillViewerWindow>())
            DestroyWindow(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sharedDatabase.数据库连接1.Close();
        db.Close();
        SetClockForTests({});
    }

    void AddBill(const QString &table, const QString &price, const QString &serial,
                 const QString &time)
    {
        ASSERT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, "
                                      "流水编号, 时间) VALUES (?, '3', '2', '1', ?, '0', ?, ?)"),
                       {table, price, serial, time}));
    }

    template<class T> T *Unit(const char *name) const
    {
        return window->findChild<T *>(QString::fromUtf8(name));
    }

    // A model's rows as "cell|cell|...".
    static QStringList Rows(const QAbstractItemModel *model)
    {
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int cell = 0; cell < model->columnCount(); ++cell)
                cells << model->index(row, cell).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The hidden list's rows as "编号|桌号|...|时间".
    QStringList ListRows() const { return Rows(Unit<QTreeView>("超级列表框1")->model()); }

    QString Page() const { return window->ReportView()->toPlainText(); }

    // 搜  索, then waits for the report that is built off the UI thread.
    void Search()
    {
        Unit<QPushButton>("按钮3")->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->IsSearching(); }, 10000));
    }

    void ExpectSearchReportedAsFailed()
    {
        Search();
        EXPECT_EQ(dialogs.MessageTexts(), QStringList{"查询账单失败"});
        EXPECT_EQ(dialogs.Messages().value(0).style, 16);
        EXPECT_TRUE(ListRows().isEmpty());
        EXPECT_TRUE(Page().isEmpty());
    }

    TempRunFolder run;
    ScriptedDialogs dialogs;
    DatabaseConnection db;
    BillViewerWindow *window = nullptr;
};

TEST_F(BillViewer, opens_on_todays_bills_newest_first)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("查看账单窗口"));
    EXPECT_EQ(window->pos(), QPoint(50, 50));
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_EQ(Unit<QDateEdit>("日期框1")->date(), QDate(2024, 3, 5));
    EXPECT_EQ(Unit<QDateEdit>("日期框2")->date(), QDate(2024, 3, 5));
    EXPECT_EQ(ListRows(),
              (QStringList{"2|2|3|2|1|256.5|202403-0002|2024-03-05 11:00:00",
                           "1|1|3|2|1|128|202403-0001|2024-03-05 08:00:00"}));
    EXPECT_EQ(window->ReportView()->Address(), runFolder + QStringLiteral("/账单.htm"));
    EXPECT_TRUE(Page().contains(QStringLiteral("今日账单汇总表")));
    EXPECT_LT(Page().indexOf(QStringLiteral("202403-0002")),
              Page().indexOf(QStringLiteral("202403-0001")));
    EXPECT_TRUE(Page().contains(QStringLiteral("今日收入：384.5元")));
    EXPECT_FALSE(Page().contains(QStringLiteral("202403-0000")));
    // The list lies outside the window's visible area.
    EXPECT_GE(Unit<QTreeView>("超级列表框1")->x(), window->width());
    EXPECT_FALSE(Unit<QTableView>("账单列表")->isVisible());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(BillViewer, every_search_shows_the_report_of_the_chosen_range)
{
    Unit<QDateEdit>("日期框1")->setDate(QDate(2024, 3, 4));
    Unit<QDateEdit>("日期框2")->setDate(QDate(2024, 3, 4));
    Unit<QPushButton>("按钮3")->click();
    // Built off the UI thread: a second start is refused until the report is shown.
    EXPECT_TRUE(window->IsSearching());
    EXPECT_FALSE(Unit<QPushButton>("按钮3")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->IsSearching(); }, 10000));
    EXPECT_TRUE(Unit<QPushButton>("按钮3")->isEnabled());

    EXPECT_EQ(ListRows().size(), 1);
    EXPECT_TRUE(Page().contains(QStringLiteral("202403-0000")));
    EXPECT_TRUE(Page().contains(QStringLiteral("今日收入：77元")));

    AddBill("5", "23", "202403-0003", "2024-03-04 00:00:00");
    Search();

    EXPECT_TRUE(Page().contains(QStringLiteral("202403-0003")));
    EXPECT_TRUE(Page().contains(QStringLiteral("今日收入：100元")));
    EXPECT_EQ(ListRows().size(), 2);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// Start and end on today list the whole of today, as the window's opening does.
TEST_F(BillViewer, a_search_of_today_alone_shows_todays_bills)
{
    Search();

    EXPECT_EQ(ListRows().size(), 2);
    EXPECT_TRUE(Page().contains(QStringLiteral("今日收入：384.5元")));
}

TEST_F(BillViewer, a_search_that_cannot_read_the_bills_says_so_and_shows_no_report)
{
    ASSERT_TRUE(db.Execute(QStringLiteral("ALTER TABLE 账单 RENAME TO 旧账单")));
    ExpectSearchReportedAsFailed();
}

// The search reads on a connection of its own, so a shared unit that another window closed
// (the member and card-change windows do) does not stop it.
TEST_F(BillViewer, a_search_needs_no_shared_connection)
{
    sharedDatabase.数据库连接1.Close();
    Search();
    EXPECT_EQ(ListRows().size(), 2);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(BillViewer, print_prints_preview_previews_and_page_set_up_sets_up)
{
    struct Case
    {
        const char *button;
        const char *dialogClass;
    };
    const Case cases[] = {
        {"打印_按钮", "QPrintDialog"},
        {"打印预览按钮", "QPrintPreviewDialog"},
        {"页面设置_按钮", "QPageSetupDialog"},
    };
    for (const Case &c : cases) {
        QString opened;
        dialogs.QueueModal([&opened](QDialog *dialog) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            return int(QDialog::Rejected);
        });
        Unit<QPushButton>(c.button)->click();
        ASSERT_TRUE(WaitForPrintJobs()); // the print dialog waits for the print server
        EXPECT_EQ(opened, QString::fromLatin1(c.dialogClass)) << c.button;
    }
}

// More bills than the HTML view lays out quickly: the report shows as a list with its totals
// line, the file is still the whole page, and 打印 prints every bill.
TEST_F(BillViewer, a_long_report_shows_as_a_list_and_prints_whole)
{
    {
        DatabaseConnection::Transaction transaction(db);
        for (int i = 0; i < BillViewerWindow::HtmlRowLimit + 100; ++i)
            AddBill("3", "10.5", QStringLiteral("L%1").arg(i), "2024-03-03 12:00:00");
        ASSERT_TRUE(transaction.Commit());
    }
    Unit<QDateEdit>("日期框1")->setDate(QDate(2024, 3, 3));
    Unit<QDateEdit>("日期框2")->setDate(QDate(2024, 3, 3));
    Search();

    const int bills = BillViewerWindow::HtmlRowLimit + 100;
    EXPECT_EQ(ListRows().size(), bills);
    const QTableView *list = Unit<QTableView>("账单列表");
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(window->ReportView()->isVisible());
    EXPECT_EQ(list->geometry(), window->ReportView()->geometry());
    const QStringList rows = Rows(list->model());
    ASSERT_EQ(rows.size(), bills + 1);
    EXPECT_EQ(rows.first(), QStringLiteral("1|3|3|2|1|10.5|L0"));
    EXPECT_EQ(rows.last(),
              QStringLiteral("合计|%1|总人数%2位|成人%3位|儿童%4位|%5|今日收入：%5元")
                  .arg(bills)
                  .arg(3 * bills)
                  .arg(2 * bills)
                  .arg(bills)
                  .arg(QString::number(bills * 10.5)));
    const QByteArray file = [] {
        QFile report(runFolder + QStringLiteral("/账单.htm"));
        return report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    }();
    EXPECT_EQ(file.count("<tr>"), bills + 2);

    const QString pdf = run.File(QStringLiteral("out.pdf"));
    window->ReportView()->Printer()->setOutputFormat(QPrinter::PdfFormat);
    window->ReportView()->Printer()->setOutputFileName(pdf);
    dialogs.QueueModal([](QDialog *dialog) {
        return int(qobject_cast<QPrintDialog *>(dialog) ? QDialog::Accepted : QDialog::Rejected);
    });
    Unit<QPushButton>("打印_按钮")->click();
    ASSERT_TRUE(WaitForPrintJobs());
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    // Every bill on paper: some fifty a page, the totals line on the last.
    EXPECT_GE(bytes.count("/Type /Page\n"), bills / 60);

    // A short range shows the page again.
    Unit<QDateEdit>("日期框1")->setDate(QDate(2024, 3, 5));
    Unit<QDateEdit>("日期框2")->setDate(QDate(2024, 3, 5));
    Search();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(Page().contains(QStringLiteral("今日收入：384.5元")));
}

} // namespace

namespace {

// Renders the window as the user sees it: the report's text is drawn in the view. With
// BUFFET_SCREENSHOTS set to a folder the picture is kept there for a look.
TEST_F(BillViewer, renders_with_its_report)
{
    const QImage picture = window->grab().toImage();
    const QRect view = window->ReportView()->geometry();
    int dark = 0;
    for (int y = view.top(); y <= view.bottom(); y += 2) {
        for (int x = view.left(); x <= view.right(); x += 2)
            dark += qGray(picture.pixel(x, y)) < 96 ? 1 : 0;
    }
    EXPECT_GT(dark, 500);
    window->ReportView()->ClearPage();
    const QImage empty = window->grab().toImage();
    int darkWhenEmpty = 0;
    for (int y = view.top() + 4; y <= view.bottom() - 4; y += 2) {
        for (int x = view.left() + 4; x <= view.right() - 20; x += 2)
            darkWhenEmpty += qGray(empty.pixel(x, y)) < 96 ? 1 : 0;
    }
    EXPECT_LT(darkWhenEmpty, dark / 10);
    const QString folder = qEnvironmentVariable("BUFFET_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/BillViewerWindow.png")));
    }
}

} // namespace
