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

#include <QApplication>
#include <QDateEdit>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTreeWidget>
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
        sharedDatabase.记录集1.Close();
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

    // The hidden list's rows as "编号|桌号|...|时间".
    QStringList ListRows() const
    {
        QStringList rows;
        const QTreeWidget *list = Unit<QTreeWidget>("超级列表框1");
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QStringList cells;
            for (int cell = 0; cell < 8; ++cell)
                cells << list->topLevelItem(row)->text(cell);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QString Page() const { return window->ReportView()->toPlainText(); }

    void ExpectSearchReportedAsFailed()
    {
        Unit<QPushButton>("按钮3")->click();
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
    EXPECT_GE(Unit<QTreeWidget>("超级列表框1")->x(), window->width());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(BillViewer, every_search_shows_the_report_of_the_chosen_range)
{
    Unit<QDateEdit>("日期框1")->setDate(QDate(2024, 3, 4));
    Unit<QPushButton>("按钮3")->click();

    EXPECT_EQ(ListRows().size(), 1);
    EXPECT_TRUE(Page().contains(QStringLiteral("202403-0000")));
    EXPECT_TRUE(Page().contains(QStringLiteral("今日收入：77元")));

    AddBill("5", "23", "202403-0003", "2024-03-04 00:00:00");
    Unit<QPushButton>("按钮3")->click();

    EXPECT_TRUE(Page().contains(QStringLiteral("202403-0003")));
    EXPECT_TRUE(Page().contains(QStringLiteral("今日收入：100元")));
    EXPECT_EQ(ListRows().size(), 2);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(BillViewer, a_search_that_cannot_read_the_bills_says_so_and_shows_no_report)
{
    ASSERT_TRUE(db.Execute(QStringLiteral("ALTER TABLE 账单 RENAME TO 旧账单")));
    ExpectSearchReportedAsFailed();
}

TEST_F(BillViewer, a_search_on_a_connection_another_window_has_closed_says_so)
{
    // The member and card-change windows close the shared connection when they end.
    sharedDatabase.数据库连接1.Close();
    ExpectSearchReportedAsFailed();
}

TEST_F(BillViewer, the_buttons_send_the_views_commands)
{
    struct Case
    {
        const char *button;
        const char *dialogClass;
    };
    const Case cases[] = {
        {"打印_按钮", "QPrintPreviewDialog"},
        {"打印预览按钮", "QPageSetupDialog"},
        {"页面设置_按钮", "QPageSetupDialog"},
    };
    for (const Case &c : cases) {
        QString opened;
        dialogs.QueueModal([&opened](QDialog *dialog) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            return int(QDialog::Rejected);
        });
        Unit<QPushButton>(c.button)->click();
        EXPECT_EQ(opened, QString::fromLatin1(c.dialogClass)) << c.button;
    }
}

} // namespace

namespace {

// Renders the window as the user sees it; with BUFFET_SCREENSHOTS set to a folder the picture
// is kept there for a look.
TEST_F(BillViewer, renders_with_its_report)
{
    window->resize(756, 542);
    const QPixmap picture = window->grab();
    EXPECT_EQ(picture.size(), QSize(756, 542));
    const QString folder = qEnvironmentVariable("BUFFET_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/BillViewerWindow.png")));
    }
}

} // namespace
