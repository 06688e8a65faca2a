/*
 * Prints plain text as tickets on 58 mm roll paper through QPrinter, with each page sized to the
 * text's line count. The target (printer name and PDF file) lives in globals guarded by a mutex.
 * Each job copies the target once through CurrentTarget, so a change made while a job runs applies
 * only to the next job. PrintTextJob checks availability, chooses the target, sets the page, draws
 * line by line in the ticket font and counts the jobs that finished.
 */
#include "TextPrinter.h"

#include "platform/PlatformLog.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <atomic>

namespace {

// Set on the UI thread, read by the jobs that print off it.
QMutex targetMutex;
QString printerName;
QString pdfFile;
// Atomic because jobs increment it from any thread without taking the mutex.
std::atomic<int> jobCount{0};

struct Target
{
    QString printerName;
    QString pdfFile;
};

Target CurrentTarget()
{
    QMutexLocker lock(&targetMutex);
    return {printerName, pdfFile};
}

constexpr double paperWidthMillimetres = 58.0;
constexpr double marginMillimetres = 2.0;
// Room below the last line, so that rounding never pushes it onto a second page.
constexpr double slackMillimetres = 1.0;
constexpr double millimetresPerInch = 25.4;
constexpr double fontPointSize = 8.0;

// Tickets are laid out in GBK columns (a Chinese character two wide): their font's Latin
// characters are exactly half as wide as its Chinese ones (Debian package fonts-noto-cjk).
QFont TicketFont()
{
    const QString family = QStringLiteral("Noto Sans Mono CJK SC");
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(fontPointSize);
    // The check and its warning run once per process, on the first call; later calls only build
    // the font.
    static const bool found = [&] {
        const QString taken = QFontInfo(font).family();
        if (taken != family)
            qCWarning(lcPlatform) << "the ticket font" << family << "is not installed, took"
                                  << taken << "instead: the ticket's columns may not line up";
        return taken == family;
    }();
    Q_UNUSED(found);
    return font;
}

void ChooseTarget(QPrinter &printer, const Target &target)
{
    // A PDF file wins over a printer name; with neither set, the printer keeps the system default.
    if (!target.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.pdfFile);
    } else if (!target.printerName.isEmpty()) {
        printer.setPrinterName(target.printerName);
    }
}

bool TargetAvailable(const Target &target)
{
    if (!target.pdfFile.isEmpty())
        return true;
    if (!target.printerName.isEmpty())
        return QPrinterInfo::availablePrinterNames().contains(target.printerName);
    return !QPrinterInfo::defaultPrinterName().isEmpty()
        || !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The page height that holds the lines in the ticket font, margins included.
double TicketHeightMillimetres(QPrinter &printer, qsizetype lineCount)
{
    const QFontMetricsF metrics(TicketFont(), &printer);
    // The line spacing is in device pixels at the printer's resolution. For example, 10 lines at
    // 100 pixels each and 1200 dpi give 1000/1200 = 0.833 in, which is 21.2 mm; adding 4 mm of
    // margins and 1 mm of slack gives a 26.2 mm page.
    const double linesInches = double(lineCount) * metrics.lineSpacing() / printer.resolution();
    return linesInches * millimetresPerInch + 2 * marginMillimetres + slackMillimetres;
}

void ApplyTicketPage(QPrinter &printer, const QString &paperName, qsizetype lineCount)
{
    // ExactMatch keeps the custom size instead of snapping it to a standard paper.
    const QPageSize page(QSizeF(paperWidthMillimetres, TicketHeightMillimetres(printer, lineCount)),
                         QPageSize::Millimeter, paperName, QPageSize::ExactMatch);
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
    QMutexLocker lock(&targetMutex);
    printerName = name;
}

QString TextPrinterName()
{
    return CurrentTarget().printerName;
}

void SetTextPrinterPdfFile(const QString &path)
{
    QMutexLocker lock(&targetMutex);
    pdfFile = path;
}

bool TextPrinterAvailable()
{
    return TargetAvailable(CurrentTarget());
}

bool PrintTextJob(const QString &paperName, const QString &text)
{
    const Target target = CurrentTarget();
    if (!TargetAvailable(target)) {
        qCWarning(lcPlatform) << "no printer available for the ticket; printer name:"
                              << target.printerName;
        return false;
    }
    // Only CRLF splits lines; a lone CR or LF stays in its line and is drawn as a blank. Empty
    // text gives one empty line.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QPrinter printer(QPrinter::HighResolution);
    ChooseTarget(printer, target);
    ApplyTicketPage(printer, paperName, lines.size());

    QPainter painter;
    if (!painter.begin(&printer)) {
        qCWarning(lcPlatform) << "the ticket job could not start on printer"
                              << printer.printerName() << printer.outputFileName();
        return false;
    }
    painter.setFont(TicketFont());
    const QFontMetricsF metrics(painter.font(), &printer);
    // Height of the paint rect in device pixels, the same units as the metrics taken on this
    // printer.
    const double pageBottom = printer.pageLayout().paintRectPixels(printer.resolution()).height();

    double top = 0;
    for (const QString &line : lines) {
        // The top > 0 test keeps the first line of each page even when that line alone overflows,
        // so the loop never emits an empty page.
        if (top > 0 && top + metrics.height() > pageBottom) {
            printer.newPage();
            top = 0;
        }
        painter.drawText(QPointF(0, top + metrics.ascent()), PrintableLine(line));
        top += metrics.lineSpacing();
    }
    if (!painter.end()) {
        qCWarning(lcPlatform) << "the ticket job failed on printer" << printer.printerName();
        return false;
    }
    // Counted only after end() succeeds, so jobs that failed to start or finish are left out.
    ++jobCount;
    return true;
}

int TextPrinterJobCount()
{
    return jobCount;
}
