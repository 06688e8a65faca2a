#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// Draws what is printed onto the printer's pages (a document's print, or a report drawn as a
// table).
using PagePainter = std::function<void(QPagedPaintDevice *pages)>;

// Printing a document (the reports of the HTML views) with Qt's print dialog, print preview
// and page set-up, each run modal through the dialog seam. The printer is made and deleted
// here, so that only the print module links Qt PrintSupport; it keeps its page set-up between
// the dialogs. NewDocumentPrinter gives nullptr when printing is not available.
QPrinter *NewDocumentPrinter();
void DeleteDocumentPrinter(QPrinter *printer);
// The print dialog; true when it was accepted, the printer then set up as chosen.
bool AskDocumentPrint(QPrinter *printer, QWidget *parent);
// The print as chosen on the printer, as a job to run on any thread: it makes a printer of its
// own set up as this one, paints the pages onto it and sends them; false when nothing could be
// printed. It talks to the print server where it runs; paint must be safe to run there.
std::function<bool()> DocumentPrintJob(const QPrinter *printer, PagePainter paint);
void PreviewDocument(QPrinter *printer, const PagePainter &paint, QWidget *parent);
void SetUpDocumentPage(QPrinter *printer, QWidget *parent);
