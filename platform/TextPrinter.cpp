#include "TextPrinter.h"

#include "platform/PlatformLog.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

namespace {

QString printerName;
QString pdfFile;
int jobCount = 0;

constexpr double paperWidthMillimetres = 58.0;
// The custom page is the printer's own page height less 200 tenths of a millimetre.
constexpr int heightAllowanceTenths = 200;
constexpr double marginMillimetres = 2.0;
constexpr double fontPointSize = 8.0;

QFont TicketFont()
{
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(fontPointSize);
    return font;
}

void ChooseTarget(QPrinter &printer)
{
    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    } else if (!printerName.isEmpty()) {
        printer.setPrinterName(printerName);
    }
}

// The printer's page height in tenths of a millimetre, less the allowance, truncated.
int TicketHeightTenths(const QPrinter &printer)
{
    const double pageHeight = printer.pageLayout().fullRect(QPageLayout::Millimeter).height();
    return int(pageHeight * 10.0) - heightAllowanceTenths;
}

void ApplyTicketPage(QPrinter &printer, const QString &paperName)
{
    const int heightTenths = TicketHeightTenths(printer);
    const QPageSize page(QSizeF(paperWidthMillimetres, heightTenths / 10.0), QPageSize::Millimeter,
                         paperName, QPageSize::ExactMatch);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(page);
    printer.setPageMargins(
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter);
}

// A lone CR or LF is no line break on the ticket printer; draw it as a blank.
QString PrintableLine(QString line)
{
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

void SetTextPrinterName(const QString &name)
{
    printerName = name;
}

QString TextPrinterName()
{
    return printerName;
}

void SetTextPrinterPdfFile(const QString &path)
{
    pdfFile = path;
}

void PrintTextJob(const QString &paperName, const QString &text)
{
    QPrinter printer(QPrinter::HighResolution);
    ChooseTarget(printer);
    ApplyTicketPage(printer, paperName);

    QPainter painter;
    if (!painter.begin(&printer)) {
        qCWarning(lcPlatform).noquote()
            << "the ticket printer"
            << (printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName())
            << "could not start a job";
        return;
    }
    painter.setFont(TicketFont());
    const QFontMetricsF metrics(painter.font(), &printer);
    const double pageBottom = printer.pageLayout().paintRectPixels(printer.resolution()).height();

    double top = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (top > 0 && top + metrics.height() > pageBottom) {
            printer.newPage();
            top = 0;
        }
        painter.drawText(QPointF(0, top + metrics.ascent()), PrintableLine(line));
        top += metrics.lineSpacing();
    }
    painter.end();
    ++jobCount;
}

int TextPrinterJobCount()
{
    return jobCount;
}
