/*
 * Makes and deletes high-resolution printers and runs the print, preview and page set-up dialogs
 * through RunModal. It also turns a printer set up by those dialogs into a print job that stands
 * on its own. DocumentPrintJob copies the printer's settings with SetupOf into a
 * DocumentPrintSetup, which the job captures by value. When it runs, the job builds its own
 * QPrinter, applies the settings with ApplySetup and calls the painter. It returns false when that
 * printer is not valid or ends in the error state.
 */
#include "platform/DocumentPrinting.h"

#include "platform/MessageBox.h"
#include "platform/PlatformLog.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVariant>

QPrinter *NewDocumentPrinter()
{
    return new QPrinter(QPrinter::HighResolution);
}

void DeleteDocumentPrinter(QPrinter *printer)
{
    delete printer;
}

bool AskDocumentPrint(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    // True only when the dialog is accepted; the dialog writes the choices into printer itself.
    return RunModal(&dialog) == QDialog::Accepted;
}

namespace {

// Qt's key for the CUPS job options the print dialog sets (QCUPSSupport).
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// What the print dialog and the page set-up chose, copied so that a printer of another thread
// prints the same.
struct DocumentPrintSetup
{
    QPrinter::OutputFormat format;
    QString printerName;
    QString fileName;
    QString documentName;
    QPageLayout layout;
    int resolution;
    int copies;
    bool collate;
    QPrinter::DuplexMode duplex;
    QPrinter::ColorMode color;
    QPrinter::PageOrder order;
    QPrinter::PrintRange range;
    QPageRanges pages;
    // This is an invalid QVariant when the engine has no such property.
    QVariant cupsOptions;
};

DocumentPrintSetup SetupOf(const QPrinter &printer)
{
    // The CUPS options are read straight from the engine, since QPrinter has no getter for them.
    return {printer.outputFormat(),   printer.printerName(),
            printer.outputFileName(), printer.docName(),
            printer.pageLayout(),     printer.resolution(),
            printer.copyCount(),      printer.collateCopies(),
            printer.duplex(),         printer.colorMode(),
            printer.pageOrder(),      printer.printRange(),
            printer.pageRanges(),     printer.printEngine()->property(cupsOptionsKey)};
}

void ApplySetup(QPrinter &printer, const DocumentPrintSetup &setup)
{
    // The format comes first because it chooses the print engine that the later setters act on.
    printer.setOutputFormat(setup.format);
    // The printer name is set only for native output; PDF output goes to the file name instead.
    if (setup.format == QPrinter::NativeFormat)
        printer.setPrinterName(setup.printerName);
    printer.setOutputFileName(setup.fileName);
    printer.setDocName(setup.documentName);
    printer.setResolution(setup.resolution);
    printer.setPageLayout(setup.layout);
    printer.setCopyCount(setup.copies);
    printer.setCollateCopies(setup.collate);
    printer.setDuplex(setup.duplex);
    printer.setColorMode(setup.color);
    printer.setPageOrder(setup.order);
    printer.setPrintRange(setup.range);
    printer.setPageRanges(setup.pages);
    // An invalid value leaves the new engine's own CUPS defaults in place.
    if (setup.cupsOptions.isValid())
        printer.printEngine()->setProperty(cupsOptionsKey, setup.cupsOptions);
}

} // namespace

std::function<bool()> DocumentPrintJob(const QPrinter *printer, PagePainter paint)
{
    // The lambda holds a copy of the settings and owns the painter, so the source printer may be
    // gone before the job runs. printer must not be null here, since it is dereferenced.
    return [setup = SetupOf(*printer), paint = std::move(paint)] {
        QPrinter target(QPrinter::HighResolution);
        ApplySetup(target, setup);
        // The printer is invalid, for example, when the named printer is not installed; then
        // nothing is painted.
        if (!target.isValid()) {
            qCWarning(lcPlatform) << "the report's printer is not available:" << setup.printerName;
            return false;
        }
        paint(&target);
        // Only the error state counts as failure, so a paint that draws nothing still returns
        // true.
        if (target.printerState() == QPrinter::Error) {
            qCWarning(lcPlatform) << "the report was not printed on" << setup.printerName
                                  << setup.fileName;
            return false;
        }
        return true;
    };
}

void PreviewDocument(QPrinter *printer, const PagePainter &paint, QWidget *parent)
{
    QPrintPreviewDialog dialog(printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, parent,
                     [&paint](QPrinter *target) { paint(target); });
    RunModal(&dialog);
}

void SetUpDocumentPage(QPrinter *printer, QWidget *parent)
{
    QPageSetupDialog dialog(printer, parent);
    // The dialog edits printer's page layout directly; the run's result is not used.
    RunModal(&dialog);
}
