#pragma once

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
// The print dialog, then the pages painted when it was accepted.
void PrintDocument(QPrinter *printer, const PagePainter &paint, QWidget *parent);
void PreviewDocument(QPrinter *printer, const PagePainter &paint, QWidget *parent);
void SetUpDocumentPage(QPrinter *printer, QWidget *parent);
