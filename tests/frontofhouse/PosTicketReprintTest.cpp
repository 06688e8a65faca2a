/*
 * Checks that reprinting the selected table's ticket depends on the table's status. Vacant,
 * disabled and reserved tables are refused with an information message. A table in use or timed
 * out is printed. Any other status is passed over silently. The fixture puts known ticket texts
 * into the shared settings and points the text printer at a PDF in a fresh temporary folder. The
 * printed PDF is read back with pdftotext and pdfinfo: the lines are compared with PosTicketText,
 * and the custom page size is checked.
 */
#include "frontofhouse/TicketPrinting.h"

#include "data/Settings.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"
#include "sales/SelectedVisit.h"
#include "support/PrintJobWait.h"
#include "support/QtPrinting.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The selected table's visit as the main window's panel gives it, with this status.
SelectedVisit PanelVisit(const char *status)
{
    // Goods lines follow the model's column order of id, name, amount, quantity and unit, as
    // PosTicketModelTest reads them.
    SelectedVisit visit;
    visit.status = QString::fromUtf8(status);
    visit.serial = QStringLiteral("2024030001");
    visit.start = QStringLiteral("2024年03月05日09时07分00秒");
    visit.tableNumber = QStringLiteral("8");
    visit.deposit = QStringLiteral("30");
    visit.total = QStringLiteral("136");
    visit.goodsLines = {{QStringLiteral("1"), QStringLiteral("可乐"), QStringLiteral("6"),
                         QStringLiteral("2"), QStringLiteral("瓶")},
                        {QStringLiteral("2"), QStringLiteral("啤酒"), QStringLiteral("50"),
                         QStringLiteral("10"), QStringLiteral("瓶")}};
    return visit;
}

// A printed line as pdftotext can give it back: runs of blanks collapse, and the font's
// shared glyphs may come back as Kangxi radicals (⽇ for 日), which compatibility
// normalisation folds together.
QString Comparable(const QString &line)
{
    return line.normalized(QString::NormalizationForm_KC).simplified();
}

// Ticket texts of the test, and the printer writing into a PDF file of a fresh folder.
class PosTicketReprint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // currentSettings is global and is read by the printing code. It is saved here and
        // restored in TearDown so that these ticket texts do not reach later tests.
        savedSettings = currentSettings;
        currentSettings.ticketTitle = QStringLiteral("欢迎光临");
        currentSettings.ticketSeparator = QStringLiteral("----------------");
        currentSettings.ticketBottomInfo = QStringLiteral("谢谢惠顾");
        currentSettings.ticketHotline = QStringLiteral("订餐电话：12345678");
        currentSettings.ticketOtherInfo = QStringLiteral("欢迎再次光临");
        // Each test gets its own temporary folder, so the PDF exists only if this test printed.
        SetTextPrinterPdfFile(PdfPath());
    }

    void TearDown() override
    {
        // The printer is pointed away from the PDF before the fixture's folder is removed. Later
        // tests that do not set a file then print as they would without it.
        SetTextPrinterPdfFile(QString());
        currentSettings = savedSettings;
    }

    QString PdfPath() const { return folder.filePath(QStringLiteral("ticket.pdf")); }

    static QString RunPoppler(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // The wait is 30 seconds. If it runs out, or the program cannot be started, the result is
        // empty, so the comparisons fail instead of hanging.
        if (!process.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QStringList PdfLines() const
    {
        const QString text
            = RunPoppler(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), PdfPath(), QStringLiteral("-")});
        QStringList lines;
        // With -layout, pdftotext pads and spaces lines. Blank lines are dropped and the rest are
        // normalised, so only the printed text is compared.
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines.append(Comparable(line));
        return lines;
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;

private:
    Settings savedSettings;
};

TEST_F(PosTicketReprint, refuses_vacant_disabled_and_reserved_tables_and_ignores_others)
{
    struct StatusCase
    {
        const char *status;
        // A null message means the case expects no message at all.
        const char *message; // nullptr: nothing is said
    };
    const StatusCase cases[] = {
        {"虚席以待", "当前就是空台，无法打印"},
        {"停用中", "当前停用中，无法打印"},
        {"预留中", "当前预留中，无法打印"},
        {"此座位共0人在就餐", nullptr},
        {"", nullptr},
        {"使用中 ", nullptr},
    };
    for (const StatusCase &statusCase : cases) {
        dialogs.ClearMessages();
        // The job counter runs across the whole process, so each case compares it with its own
        // starting value.
        const int jobsBefore = TextPrinterJobCount();

        ReprintTicket(PanelVisit(statusCase.status));

        SCOPED_TRACE(statusCase.status);
        // Pending jobs are awaited before the count and the file are checked, so a job started
        // asynchronously by the call above would still be seen.
        ASSERT_TRUE(WaitForPrintJobs());
        EXPECT_EQ(TextPrinterJobCount(), jobsBefore);
        EXPECT_FALSE(QFile::exists(PdfPath()));
        if (statusCase.message) {
            ASSERT_EQ(dialogs.Messages().size(), 1);
            EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(statusCase.message));
            EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
            EXPECT_TRUE(dialogs.Messages()[0].title.isEmpty());
        } else {
            EXPECT_TRUE(dialogs.Messages().isEmpty());
        }
    }
}

TEST_F(PosTicketReprint, table_in_use_or_timed_out_prints_the_ticket_on_58mm_paper)
{
    for (const char *status : {"使用中", "超时了"}) {
        SCOPED_TRACE(status);
        // The PDF is removed before each status, so its existence afterwards proves that this
        // round printed.
        QFile::remove(PdfPath());
        const int jobsBefore = TextPrinterJobCount();

        ReprintTicket(PanelVisit(status));

        EXPECT_TRUE(dialogs.Messages().isEmpty());
        ASSERT_TRUE(WaitForPrintJobs());
        EXPECT_EQ(TextPrinterJobCount(), jobsBefore + 1);
        ASSERT_TRUE(QFile::exists(PdfPath()));
    }

    // Every printed line of the ticket, in order, blanks aside.
    const QString text = PosTicketText(PanelVisit("使用中"), currentSettings);
    QStringList expected;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty())
            expected.append(Comparable(line));
    EXPECT_EQ(PdfLines(), expected);

    // The custom page: 58 mm wide, one page as long as the ticket's lines (far below A4).
    const QString info = RunPoppler(QStringLiteral("pdfinfo"), {PdfPath()});
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // There are 72 points to the inch and 25.4 mm to the inch. A 58 mm width is therefore about
    // 164.4 pt.
    const double millimetresPerPoint = 25.4 / 72.0;
    EXPECT_NEAR(size.captured(1).toDouble() * millimetresPerPoint, 58.0, 0.2);
    // This count includes blank lines and the empty piece after a final CRLF. Between 2 mm and 6
    // mm per line gives, for 30 lines, a height from 60 mm to 180 mm, which is well under A4's 297
    // mm.
    const double lineCount = text.split(QStringLiteral("\r\n")).size();
    const double height = size.captured(2).toDouble() * millimetresPerPoint;
    EXPECT_GT(height, lineCount * 2.0);
    EXPECT_LT(height, lineCount * 6.0);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))))
        << info.toStdString();
}

} // namespace
