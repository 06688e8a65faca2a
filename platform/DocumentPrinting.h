#pragma once

class QPrinter;
class QTextDocument;
class QWidget;

// Printing a document (the HTML views of the reports) with Qt's print dialog, print preview
// and page set-up, each run modal through the dialog seam. The printer is made and deleted
// here, so that only the print module links Qt PrintSupport; it keeps its page set-up between
// the dialogs. NewDocumentPrinter gives nullptr when printing is not available.
QPrinter *NewDocumentPrinter();
void DeleteDocumentPrinter(QPrinter *printer);
// The print dialog, then the document printed when it was accepted.
void PrintDocument(QPrinter *printer, QTextDocument *document, QWidget *parent);
void PreviewDocument(QPrinter *printer, QTextDocument *document, QWidget *parent);
void SetUpDocumentPage(QPrinter *printer, QWidget *parent);
