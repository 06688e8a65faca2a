/*
 * Checks the text printer's page layout by printing tickets to a PDF file and reading the PDF back
 * with pdfinfo. The fixture points the printer at a PDF in its temporary folder, prints a ticket
 * of a given number of lines, and returns the page count and first page size. TearDown clears the
 * PDF target after each test. A further test names a printer that does not exist and checks that
 * no job is counted.
 */
#include "platform/TextPrinter.h"

#include "support/QtPrinting.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr double pointsPerMillimetre = 72.0 / 25.4;

// Page count and the first page's size in millimetres, read back from the PDF by pdfinfo.
struct PdfPages
{
    int count = 0;
    QSizeF millimetres;
};

PdfPages ReadPdfPages(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    // If pdfinfo fails to start or takes over 30 seconds, a zero count and an empty size come
    // back, and the checks that follow fail.
    if (!pdfinfo.waitForFinished(30000))
        return {};
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    PdfPages pages;
    const auto count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Matches a line such as "Page size: 164.41 x 300 pts"; without a match the size stays empty.
    const auto size
        = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (count.hasMatch())
        pages.count = count.captured(1).toInt();
    if (size.hasMatch())
        pages.millimetres = QSizeF(size.captured(1).toDouble() / pointsPerMillimetre,
                                   size.captured(2).toDouble() / pointsPerMillimetre);
    return pages;
}

QString TicketOfLines(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QStringLiteral("  第%1行 可乐 2 6").arg(line);
    return lines.join(QStringLiteral("\r\n"));
}

class TextPrinterPage : public ::testing::Test
{
protected:
    void TearDown() override { SetTextPrinterPdfFile({}); }

    PdfPages Print(int lineCount)
    {
        const QString path = dir.filePath(QStringLiteral("ticket%1.pdf").arg(lineCount));
        SetTextPrinterPdfFile(path);
        EXPECT_TRUE(PrintTextJob(QStringLiteral("58mm roll paper"), TicketOfLines(lineCount)));
        EXPECT_TRUE(QFile::exists(path));
        return ReadPdfPages(path);
    }

    QTemporaryDir dir;
};

TEST_F(TextPrinterPage, page_is_58_mm_wide_and_as_long_as_its_lines)
{
    const PdfPages short_ = Print(10);
    const PdfPages long_ = Print(40);
    for (const PdfPages &pages : {short_, long_}) {
        EXPECT_EQ(pages.count, 1);
        EXPECT_NEAR(pages.millimetres.width(), 58.0, 0.5);
    }
    // Thirty lines more make the page longer by thirty line spacings, and nothing else.
    const double perLine = (long_.millimetres.height() - short_.millimetres.height()) / 30.0;
    EXPECT_GT(perLine, 2.0);
    EXPECT_LT(perLine, 6.0);
    // Ten line spacings taken from the short page leave the fixed margins: heights of 45 and 165
    // mm give 4 mm a line and 5 mm of margins.
    const double margins = short_.millimetres.height() - 10 * perLine;
    EXPECT_GT(margins, 0.0);
    EXPECT_LT(margins, 8.0);
}

TEST(TextPrinter, a_missing_printer_prints_nothing_and_says_so)
{
    SetTextPrinterPdfFile({});
    SetTextPrinterName(QStringLiteral("没有这台打印机"));
    // The count is read first, so an unchanged count shows the failed print queued nothing.
    const int jobsBefore = TextPrinterJobCount();
    EXPECT_FALSE(TextPrinterAvailable());
    EXPECT_FALSE(PrintTextJob(QStringLiteral("58mm roll paper"), TicketOfLines(3)));
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore);
    SetTextPrinterName({});
}

} // namespace
