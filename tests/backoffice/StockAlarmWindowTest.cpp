/*
 * Drives the stock alarm window through the goods-desk fixture. Opening it writes temp.htm into
 * the run folder, loads that file into its report view and shows only the second of the two
 * inserted goods. If temp.htm cannot be written, the window still opens, with an empty view and no
 * message box. Each of its three buttons must open its own print dialog, which a queued handler
 * records and then rejects.
 */
#include "GoodsDeskFixture.h"
#include "support/PrintJobWait.h"

#include "backoffice/HtmlView.h"
#include "backoffice/StockAlarmWindow.h"

#include <QDir>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>

namespace {

class StockAlarmWindowTest : public GoodsDeskTest
{
protected:
    void SetUp() override
    {
        GoodsDeskTest::SetUp();
        // Only the second row is expected in the report. Its name holds angle brackets, so finding
        // them in the page's plain text shows they came through as text and not as markup.
        InsertGoods("可乐", "3", "20");
        InsertGoods("雪碧<大>", "3", "2", "瓶", "饮料公司", "0571-1234", "XB");
    }

    // Both helpers look the window up again on every call. Page dereferences the result, so call
    // it only after an ASSERT that a window is open.
    StockAlarmWindow *Open() const { return FindOpenWindow<StockAlarmWindow>(); }
    QString Page() const { return Open()->ReportView()->toPlainText(); }
};

TEST_F(StockAlarmWindowTest, writes_the_report_when_created_and_shows_it)
{
    ShowStockAlarmWindow();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->windowTitle(), QStringLiteral("库存报警窗口"));
    EXPECT_EQ(Open()->pos(), QPoint(50, 50));
    EXPECT_FALSE(Open()->isModal());
    EXPECT_EQ(Open()->parentWidget(), nullptr);
    EXPECT_TRUE(QFile::exists(run.File(QStringLiteral("temp.htm"))));
    EXPECT_EQ(Open()->ReportView()->Address(), run.File(QStringLiteral("temp.htm")));
    EXPECT_TRUE(Page().contains(QStringLiteral("库存报警汇总表")));
    EXPECT_TRUE(Page().contains(QStringLiteral("雪碧<大>")));
    EXPECT_FALSE(Page().contains(QStringLiteral("可乐")));
    EXPECT_TRUE(Page().contains(QStringLiteral("报警时间：2024年03月05日")));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(StockAlarmWindowTest, a_report_that_cannot_be_written_is_not_shown)
{
    // A folder named temp.htm blocks the report file. The window must still open, with an empty
    // view and no message.
    ASSERT_TRUE(QDir(run.Path()).mkdir(QStringLiteral("temp.htm")));
    ShowStockAlarmWindow();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Page().isEmpty());
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(StockAlarmWindowTest, print_prints_preview_previews_and_page_set_up_sets_up)
{
    ShowStockAlarmWindow();
    const struct
    {
        const char *button;
        const char *opened;
    } cases[] = {
        {"打印_按钮", "print"},
        {"打印预览按钮", "preview"},
        {"页面设置_按钮", "set-up"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Reset for each case, so a button that opens no dialog leaves an empty text and fails the
        // comparison.
        const char *opened = "";
        dialogs.QueueModal([&](QDialog *dialog) {
            if (qobject_cast<QPrintDialog *>(dialog))
                opened = "print";
            else if (qobject_cast<QPrintPreviewDialog *>(dialog))
                opened = "preview";
            else if (qobject_cast<QPageSetupDialog *>(dialog))
                opened = "set-up";
            // Rejecting closes each dialog without printing or changing the page set-up, so click
            // returns and the loop goes on.
            return int(QDialog::Rejected);
        });
        Open()->findChild<QPushButton *>(QString::fromUtf8(c.button))->click();
        ASSERT_TRUE(WaitForPrintJobs()); // the print dialog waits for the print server
        EXPECT_STREQ(opened, c.opened);
    }
}

} // namespace
