/*
 * Forwards each text-printer, printer-list and document-printing routine to the print module's
 * table, loading it on the first call. Without the module, setters do nothing and queries answer
 * false, zero, empty or nullptr. Routines that take a QPrinter check it first, so a null printer
 * never causes the module to be loaded.
 */
#include "platform/DocumentPrinting.h"
#include "platform/Modules.h"
#include "platform/Printers.h"
#include "platform/TextPrinter.h"

// Printing as the program calls it: each call opens the print module (Qt PrintSupport, CUPS)
// on first use and runs the routine there. Without the module nothing prints.

namespace {
// LoadPrintModule hands the module the host table with RunModal, so its dialogs go through the
// test seam.
const PrintModule *Print()
{
    return LoadPrintModule();
}
} // namespace

void SetTextPrinterName(const QString &name)
{
    if (const PrintModule *print = Print())
        print->setTextPrinterName(name);
}

QString TextPrinterName()
{
    const PrintModule *print = Print();
    return print ? print->textPrinterName() : QString();
}

void SetTextPrinterPdfFile(const QString &path)
{
    if (const PrintModule *print = Print())
        print->setTextPrinterPdfFile(path);
}

// False both when the module is missing and when the module's routine fails.
bool PrintTextJob(const QString &paperName, const QString &text)
{
    const PrintModule *print = Print();
    return print && print->printTextJob(paperName, text);
}

bool TextPrinterAvailable()
{
    const PrintModule *print = Print();
    return print && print->textPrinterAvailable();
}

int TextPrinterJobCount()
{
    const PrintModule *print = Print();
    return print ? print->textPrinterJobCount() : 0;
}

QStringList InstalledPrinterNames()
{
    const PrintModule *print = Print();
    return print ? print->installedPrinterNames() : QStringList();
}

bool MakeDefaultPrinter(const QString &name)
{
    const PrintModule *print = Print();
    return print && print->makeDefaultPrinter(name);
}

QString DefaultPrinterName()
{
    const PrintModule *print = Print();
    return print ? print->defaultPrinterName() : QString();
}

QPrinter *NewDocumentPrinter()
{
    const PrintModule *print = Print();
    return print ? print->newDocumentPrinter() : nullptr;
}

void DeleteDocumentPrinter(QPrinter *printer)
{
    if (const PrintModule *print = printer ? Print() : nullptr)
        print->deleteDocumentPrinter(printer);
}

bool AskDocumentPrint(QPrinter *printer, QWidget *parent)
{
    const PrintModule *print = printer ? Print() : nullptr;
    return print && print->askDocumentPrint(printer, parent);
}

std::function<bool()> DocumentPrintJob(const QPrinter *printer, PagePainter paint)
{
    const PrintModule *print = printer ? Print() : nullptr;
    // A job that only answers false, so a caller can always run the returned function instead of
    // checking for an empty one.
    if (!print)
        return [] { return false; };
    // The painter is moved on to the module's routine.
    return print->documentPrintJob(printer, std::move(paint));
}

void PreviewDocument(QPrinter *printer, const PagePainter &paint, QWidget *parent)
{
    if (const PrintModule *print = printer ? Print() : nullptr)
        print->previewDocument(printer, paint, parent);
}

void SetUpDocumentPage(QPrinter *printer, QWidget *parent)
{
    if (const PrintModule *print = printer ? Print() : nullptr)
        print->setUpDocumentPage(printer, parent);
}
