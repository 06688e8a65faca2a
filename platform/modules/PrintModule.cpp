/*
 * The print module's entry point: it keeps the host table and hands back one static table of the
 * text and document print functions.
 */
#include "platform/DocumentPrinting.h"
#include "platform/Printers.h"
#include "platform/TextPrinter.h"
#include "platform/modules/ModuleHost.h"

BUFFETPOS_MODULE_ENTRY buffetpos_module(const ModuleHost *host)
{
    KeepModuleHost(host);
    // The table is built once; a later call stores the host again and returns the same address.
    static const PrintModule module{
        moduleInterfaceVersion, &SetTextPrinterName,   &TextPrinterName,     &SetTextPrinterPdfFile,
        &PrintTextJob,          &TextPrinterAvailable, &TextPrinterJobCount, &InstalledPrinterNames,
        &MakeDefaultPrinter,    &DefaultPrinterName,   &NewDocumentPrinter,  &DeleteDocumentPrinter,
        &AskDocumentPrint,      &DocumentPrintJob,     &PreviewDocument,     &SetUpDocumentPage,
    };
    return &module;
}
