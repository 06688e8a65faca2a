#pragma once

#include <QString>

// The ticket printer: plain text on 58 mm roll paper in a monospaced CJK font, printed
// without any dialog. Jobs go to the system's default printer, to the printer named by
// SetTextPrinterName, or, when a PDF file is set, into that file.

// An empty name means the system's default printer.
void SetTextPrinterName(const QString &name);
QString TextPrinterName();

// Every later job overwrites this PDF file instead of reaching a printer; empty to stop.
void SetTextPrinterPdfFile(const QString &path);

// One job: a custom page "paperName", 58 mm wide and as high as the printer's own page
// less 20 mm; the text is printed as it stands and only "\r\n" breaks a line. Lines that do
// not fit on the page go on to the next one. A printer that cannot start prints nothing and
// says nothing.
void PrintTextJob(const QString &paperName, const QString &text);

// Jobs that reached a printer or the PDF file since the program started.
int TextPrinterJobCount();
