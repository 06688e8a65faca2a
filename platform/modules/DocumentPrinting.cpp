#include "platform/DocumentPrinting.h"

#include "platform/MessageBox.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

QPrinter *NewDocumentPrinter()
{
    return new QPrinter(QPrinter::HighResolution);
}

void DeleteDocumentPrinter(QPrinter *printer)
{
    delete printer;
}

void PrintDocument(QPrinter *printer, const PagePainter &paint, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    paint(printer);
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
    RunModal(&dialog);
}
