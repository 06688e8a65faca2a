#include "platform/DocumentPrinting.h"

#include "platform/MessageBox.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

QPrinter *NewDocumentPrinter()
{
    return new QPrinter(QPrinter::HighResolution);
}

void DeleteDocumentPrinter(QPrinter *printer)
{
    delete printer;
}

void PrintDocument(QPrinter *printer, QTextDocument *document, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    document->print(printer);
}

void PreviewDocument(QPrinter *printer, QTextDocument *document, QWidget *parent)
{
    QPrintPreviewDialog dialog(printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, parent,
                     [document](QPrinter *target) { document->print(target); });
    RunModal(&dialog);
}

void SetUpDocumentPage(QPrinter *printer, QWidget *parent)
{
    QPageSetupDialog dialog(printer, parent);
    RunModal(&dialog);
}
