/*
 * Tests HtmlView, a text view that loads GBK-encoded HTML files by address and runs numbered
 * commands for printing, page setup and preview. Each test writes its page into the fixture's run
 * folder through Write, and the modal dialogs the view opens are answered in turn by the functions
 * queued on ScriptedDialogs. Printing happens in background jobs that the tests wait for. The case
 * with a print server that never answers runs in a child process of the same program.
 */
#include "support/ChildTest.h"
#include "support/EventLoopGaps.h"
#include "support/PrintJobWait.h"
#include "support/ScriptedDialogs.h"
#include "support/StuckPrintServer.h"
#include "support/TempRunFolder.h"

#include "backoffice/HtmlView.h"
#include "platform/BackgroundWork.h"
#include "platform/Gbk.h"
#include "platform/PrintJobs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <gtest/gtest.h>
#include <memory>

namespace {

class HtmlViewTest : public ::testing::Test
{
protected:
    void Write(const QString &name, const QString &html)
    {
        QFile file(run.File(name));
        // ASSERT_TRUE here returns from Write only; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Encoded as GBK, the encoding the view reads its files in.
        file.write(ToGbk(html));
    }

    TempRunFolder run;
    ScriptedDialogs dialogs;
    HtmlView view;
};

TEST_F(HtmlViewTest, shows_a_gbk_file_and_reads_it_again_at_the_same_address)
{
    Write(QStringLiteral("temp.htm"),
          QStringLiteral("<html><body><h2>库存报警汇总表</h2></body></html>"));
    view.SetAddress(run.File(QStringLiteral("temp.htm")));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("库存报警汇总表"));

    Write(QStringLiteral("temp.htm"), QStringLiteral("<p>账单汇总</p>"));
    view.SetAddress(run.File(QStringLiteral("temp.htm")));
    // The same address set again shows the new content, so the file is read again each time.
    EXPECT_EQ(view.toPlainText(), QStringLiteral("账单汇总"));

    // A file: URL and a path written with backslashes name the same file.
    view.clear();
    view.SetAddress(QUrl::fromLocalFile(run.File(QStringLiteral("temp.htm"))).toString());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("账单汇总"));
    view.clear();
    // Run folder plus a backslash-joined name must reach the same file.
    view.SetAddress(run.Path() + QStringLiteral("\\temp.htm"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("账单汇总"));
}

TEST_F(HtmlViewTest, a_missing_file_or_a_remote_address_leaves_the_view_empty)
{
    Write(QStringLiteral("a.htm"), QStringLiteral("<p>旧的</p>"));
    view.SetAddress(run.File(QStringLiteral("a.htm")));
    ASSERT_FALSE(view.toPlainText().isEmpty());

    view.SetAddress(run.File(QStringLiteral("missing.htm")));
    EXPECT_TRUE(view.toPlainText().isEmpty());
    // The view empties, but the address keeps the path that was asked for.
    EXPECT_EQ(view.Address(), run.File(QStringLiteral("missing.htm")));

    view.SetAddress(run.File(QStringLiteral("a.htm")));
    // Even after a page was shown, a loopback address on port 1 leaves the view empty.
    view.SetAddress(QStringLiteral("http://127.0.0.1:1/temp.htm"));
    EXPECT_TRUE(view.toPlainText().isEmpty());
}

TEST_F(HtmlViewTest, a_right_click_opens_no_menu)
{
    Write(QStringLiteral("a.htm"), QStringLiteral("<p>文字</p>"));
    view.SetAddress(run.File(QStringLiteral("a.htm")));
    view.show();
    const QPoint inside(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, view.viewport()->mapToGlobal(inside));
    QCoreApplication::sendEvent(view.viewport(), &event);
    // Pending events run so that a menu shown later than the event would also be seen.
    QCoreApplication::processEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu *>(top) && top->isVisible());
}

TEST_F(HtmlViewTest, print_sends_the_page_to_the_printer_once_the_dialog_is_accepted)
{
    Write(QStringLiteral("a.htm"), QStringLiteral("<h2>库存报警汇总表</h2>"));
    view.SetAddress(run.File(QStringLiteral("a.htm")));
    const QString pdf = run.File(QStringLiteral("out.pdf"));
    view.Printer()->setOutputFormat(QPrinter::PdfFormat);
    // Printing to a PDF file lets the result be checked without a printer.
    view.Printer()->setOutputFileName(pdf);

    // Cancelled: nothing printed.
    bool sawPrintDialog = false;
    dialogs.QueueModal([&](QDialog *dialog) {
        sawPrintDialog = qobject_cast<QPrintDialog *>(dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    // The raw code 6 opens the print dialog; rejecting it must write no file.
    EXPECT_TRUE(view.ExecuteCommand(6));
    ASSERT_TRUE(WaitForPrintJobs()); // the dialog opens once the print server has answered
    EXPECT_TRUE(sawPrintDialog);
    EXPECT_FALSE(QFile::exists(pdf));

    dialogs.QueueModal([](QDialog *) { return int(QDialog::Accepted); });
    EXPECT_TRUE(view.ExecuteCommand(HtmlView::PrintCommand));
    ASSERT_TRUE(WaitForPrintJobs()); // the pages print off the UI thread
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // Accepted: the file holds a PDF.
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

// The print server takes the connection and never answers: 打印 holds nothing, opens no
// dialog that would ask the server on the UI thread, and gives up at the time limit. In a
// process of its own, so that no thread there has found the system's print server before.
TEST_F(HtmlViewTest, print_with_a_print_server_that_never_answers_holds_nothing)
{
    // Runs the test below in a child process, allowing six times the print time limit.
    ExpectChildTestPasses(QStringLiteral("StuckPrintServerChild.report"),
                          PrintJobs::timeLimitMs * 6);
}

// An empty subclass gives the child's test its own suite name, which the filter above selects,
// while sharing HtmlViewTest's fixture.
class StuckPrintServerChild : public HtmlViewTest
{
};

TEST_F(StuckPrintServerChild, report)
{
    // Skipped in a normal run; only the child process started above runs it.
    if (!RunsAsChildTest())
        GTEST_SKIP() << "started only by HtmlViewTest";
    // Held by pointer so the server can be destroyed partway through the test.
    auto server = std::make_unique<StuckPrintServer>();
    ASSERT_TRUE(server->IsListening());
    Write(QStringLiteral("a.htm"), QStringLiteral("<h2>库存报警汇总表</h2>"));
    view.SetAddress(run.File(QStringLiteral("a.htm")));
    bool sawDialog = false;
    dialogs.QueueModal([&](QDialog *) {
        sawDialog = true;
        return int(QDialog::Rejected);
    });

    QElapsedTimer sincePrint;
    sincePrint.start();
    EXPECT_TRUE(view.ExecuteCommand(HtmlView::PrintCommand));
    EXPECT_TRUE(view.ExecuteCommand(HtmlView::PrintCommand)); // pressed again meanwhile
    // Runs the event loop until no print job waits, at most the time limit plus 20 s, and reports
    // the longest stretch it went unserved.
    const qint64 longestGapMs = LongestEventLoopGapMs([] { return PrintJobs::Waiting() == 0; },
                                                      PrintJobs::timeLimitMs + 20000);

    EXPECT_EQ(PrintJobs::Waiting(), 0);
    // Both jobs are given up within the time limit plus 5 s of the first press.
    EXPECT_LT(sincePrint.elapsed(), PrintJobs::timeLimitMs + 5000);
    // The UI thread was never held for 100 ms or more.
    EXPECT_LT(longestGapMs, 100);
    // No print dialog opened, since it would ask the stuck server on the UI thread.
    EXPECT_FALSE(sawDialog);
    dialogs.DropUnusedModals();
    server.reset(); // fails the probe stuck on it
    // Background work must finish before the fixture, and the process, ends.
    EXPECT_TRUE(QTest::qWaitFor([] { return !BackgroundWork::IsBusy(); }, 60000));
}

TEST_F(HtmlViewTest, page_set_up_carries_into_the_preview_of_the_same_view)
{
    Write(QStringLiteral("a.htm"), QStringLiteral("<p>文字</p>"));
    view.SetAddress(run.File(QStringLiteral("a.htm")));

    QPrinter *setUp = nullptr;
    // Answers only a page-setup dialog, setting landscape on the printer that dialog edits.
    dialogs.QueueModal([&](QDialog *dialog) {
        auto *pageSetup = qobject_cast<QPageSetupDialog *>(dialog);
        if (!pageSetup)
            return int(QDialog::Rejected);
        setUp = pageSetup->printer();
        setUp->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    // Code 8 opens page setup.
    EXPECT_TRUE(view.ExecuteCommand(8));
    ASSERT_NE(setUp, nullptr);

    QPrinter *previewed = nullptr;
    int pagesPainted = 0;
    // Answers only a preview dialog, recording its printer and counting its paint requests.
    dialogs.QueueModal([&](QDialog *dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog);
        if (!preview)
            return int(QDialog::Rejected);
        previewed = preview->printer();
        QObject::connect(preview, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter *) { ++pagesPainted; });
        // The preview paints when it is shown.
        preview->show();
        QCoreApplication::processEvents();
        preview->close();
        return int(QDialog::Accepted);
    });
    // Code 7 opens the preview.
    EXPECT_TRUE(view.ExecuteCommand(7));
    // The preview uses the same QPrinter that page setup changed, so the landscape choice carries
    // over.
    EXPECT_EQ(previewed, setUp);
    EXPECT_EQ(previewed->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GE(pagesPainted, 1);

    // Codes that are no command of the view open nothing.
    EXPECT_FALSE(view.ExecuteCommand(9));
    EXPECT_FALSE(view.ExecuteCommand(0));
}

} // namespace
