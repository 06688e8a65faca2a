#include "platform/TextPrinter.h"

#include "support/QtPrinting.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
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
    if (!pdfinfo.waitForFinished(30000))
        return {};
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    PdfPages pages;
    const auto count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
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
    const double margins = short_.millimetres.height() - 10 * perLine;
    EXPECT_GT(margins, 0.0);
    EXPECT_LT(margins, 8.0);
}

// Where each word of each line starts on the page, in points, read back from the PDF.
QList<QList<double>> WordStartsPerLine(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return {};
    const QString page = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext gives the words block by block: they are sorted into lines by their top.
    QList<QPair<double, double>> topAndLeft;
    const QRegularExpression word(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)")re"));
    for (auto match = word.globalMatch(page); match.hasNext();) {
        const auto found = match.next();
        topAndLeft.append({found.captured(2).toDouble(), found.captured(1).toDouble()});
    }
    std::sort(topAndLeft.begin(), topAndLeft.end());
    QList<QList<double>> lines;
    double lineTop = -100;
    for (const auto &[top, left] : topAndLeft) {
        if (std::abs(top - lineTop) > 1.0) {
            lines.append(QList<double>());
            lineTop = top;
        }
        lines.last().append(left);
    }
    return lines;
}

// A ticket's text is laid out in GBK columns: a Chinese character takes two, any other one.
int GbkColumns(const QString &text)
{
    int columns = 0;
    for (const QChar c : text)
        columns += c.unicode() < 0x80 ? 1 : 2;
    return columns;
}

TEST_F(TextPrinterPage, columns_laid_out_in_gbk_columns_line_up_on_paper)
{
    // Cells of Chinese, Latin, digits and full-width signs, each padded to the ticket's columns
    // (the goods rows' name, quantity and amount start where 名称, 数量 and 价格 do).
    const QList<QStringList> rows = {
        {QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("价格")},
        {QStringLiteral("可乐"), QStringLiteral("2"), QStringLiteral("6")},
        {QStringLiteral("冰红茶"), QStringLiteral("12"), QStringLiteral("36.50")},
        {QStringLiteral("Coke(大)"), QStringLiteral("1×2"), QStringLiteral("￥8")},
        {QStringLiteral("合计："), QStringLiteral("15"), QStringLiteral("50.5")},
        {QStringLiteral("wwwwwwww"), QStringLiteral("iiii"), QStringLiteral("MMMM")},
    };
    const int starts[] = {2, 15, 26};
    QStringList lines;
    for (const QStringList &cells : rows) {
        QString line;
        for (int cell = 0; cell < 3; ++cell) {
            line += QString(starts[cell] - GbkColumns(line), QLatin1Char(' ')) + cells[cell];
        }
        lines << line;
    }
    const QString path = dir.filePath(QStringLiteral("columns.pdf"));
    SetTextPrinterPdfFile(path);
    ASSERT_TRUE(
        PrintTextJob(QStringLiteral("58mm roll paper"), lines.join(QStringLiteral("\r\n"))));
    EXPECT_NEAR(ReadPdfPages(path).millimetres.width(), 58.0, 0.5);

    const QList<QList<double>> words = WordStartsPerLine(path);
    ASSERT_EQ(words.size(), rows.size());
    for (qsizetype line = 0; line < words.size(); ++line) {
        SCOPED_TRACE(lines[line].toStdString());
        ASSERT_EQ(words[line].size(), 3);
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_NEAR(words[line][cell], words[0][cell], 0.1) << "cell " << cell;
    }
    // Each column is as many half-widths from the first as the layout says.
    const double halfWidth = (words[0][1] - words[0][0]) / (starts[1] - starts[0]);
    EXPECT_NEAR(words[0][2] - words[0][1], halfWidth * (starts[2] - starts[1]), 0.1);
    // The longest line of a ticket, 32 columns, fits the 54 mm between the margins.
    EXPECT_LT(32 * halfWidth, 54.0 * pointsPerMillimetre);
}

TEST(TextPrinter, a_missing_printer_prints_nothing_and_says_so)
{
    SetTextPrinterPdfFile({});
    SetTextPrinterName(QStringLiteral("没有这台打印机"));
    const int jobsBefore = TextPrinterJobCount();
    EXPECT_FALSE(TextPrinterAvailable());
    EXPECT_FALSE(PrintTextJob(QStringLiteral("58mm roll paper"), TicketOfLines(3)));
    EXPECT_EQ(TextPrinterJobCount(), jobsBefore);
    SetTextPrinterName({});
}

} // namespace
