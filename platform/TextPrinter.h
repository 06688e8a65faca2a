#pragma once

#include <QString>

// The ticket printer: plain text on 58 mm roll paper in a monospaced CJK font, printed
// without any dialog. A job may run on any thread (the program prints off the UI thread,
// PrintJobs.h); it talks to the print server and waits for it. Jobs go to the system's default
// printer, to the printer named by SetTextPrinterName, or, when a PDF file is set, into that file.

// An empty name means the system's default printer.
void SetTextPrinterName(const QString &name);
QString TextPrinterName();

// Every later job overwrites this PDF file instead of reaching a printer; empty to stop.
void SetTextPrinterPdfFile(const QString &path);

// One job: a custom page "paperName", 58 mm wide and as long as its lines (so a roll feeds no
// blank strip); the text is printed as it stands and only "\r\n" breaks a line. False, with
// the reason logged, when no printer is available or the job cannot start: nothing printed.
bool PrintTextJob(const QString &paperName, const QString &text);

// Whether a job has somewhere to go: the PDF file, the named printer among the system's
// printers, or (no name) a default or any installed printer.
bool TextPrinterAvailable();

// Jobs that reached a printer or the PDF file since the program started.
int TextPrinterJobCount();
