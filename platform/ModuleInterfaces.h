#pragma once

// What the program and its modules (shared libraries opened on first use, see Modules.h) hand
// each other: one table of functions each way. A module is built from the platform's own
// source files, so every module function is the platform routine of the same name.

#include "platform/DocumentPrinting.h"
#include "platform/Http.h"
#include "platform/Smtp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

// Raised whenever a table changes, so that a program never runs a module of another layout.
inline constexpr int moduleInterfaceVersion = 3;

// The program's routines that module code calls: the program's clock and dialog seam, so that
// tests that set them reach the module too.
struct ModuleHost
{
    int version = moduleInterfaceVersion;
    QDateTime (*currentDateTime)() = nullptr;
    int (*runModal)(QDialog *dialog) = nullptr;
};

// libbuffetpos_net.so: HTTP and mail over libcurl.
struct NetModule
{
    int version = moduleInterfaceVersion;
    HttpResult (*httpGet)(const QString &url, int timeoutMs, qint64 maxBytes, std::stop_token stop)
        = nullptr;
    void (*setSmtpTransport)(const SmtpTransport &transport) = nullptr;
    SmtpTransport (*currentSmtpTransport)() = nullptr;
    QByteArray (*buildMailMessage)(const QString &subject, const QString &body,
                                   const QString &recipient, const QString &sender,
                                   const QVector<MailAttachment> &attachments,
                                   const QDateTime &date)
        = nullptr;
    bool (*smtpConnect)(SmtpClient &client, const QString &host, int port, const QString &account,
                        const QString &password)
        = nullptr;
    bool (*smtpAddAttachment)(SmtpClient &client, const QByteArray &content, const QString &name,
                              const QString &contentType)
        = nullptr;
    QString (*smtpSend)(SmtpClient &client, const QString &subject, const QString &body,
                        const QString &recipient, const QString &sender)
        = nullptr;
};

// libbuffetpos_print.so: Qt PrintSupport and CUPS.
struct PrintModule
{
    int version = moduleInterfaceVersion;
    // TextPrinter.h
    void (*setTextPrinterName)(const QString &name) = nullptr;
    QString (*textPrinterName)() = nullptr;
    void (*setTextPrinterPdfFile)(const QString &path) = nullptr;
    bool (*printTextJob)(const QString &paperName, const QString &text) = nullptr;
    bool (*textPrinterAvailable)() = nullptr;
    int (*textPrinterJobCount)() = nullptr;
    // Printers.h
    QStringList (*installedPrinterNames)() = nullptr;
    bool (*makeDefaultPrinter)(const QString &name) = nullptr;
    QString (*defaultPrinterName)() = nullptr;
    // DocumentPrinting.h
    QPrinter *(*newDocumentPrinter)() = nullptr;
    void (*deleteDocumentPrinter)(QPrinter *printer) = nullptr;
    bool (*askDocumentPrint)(QPrinter *printer, QWidget *parent) = nullptr;
    std::function<bool()> (*documentPrintJob)(const QPrinter *printer, PagePainter paint) = nullptr;
    void (*previewDocument)(QPrinter *printer, const PagePainter &paint, QWidget *parent) = nullptr;
    void (*setUpDocumentPage)(QPrinter *printer, QWidget *parent) = nullptr;
};

// libbuffetpos_sound.so: Qt Multimedia.
struct SoundModule
{
    int version = moduleInterfaceVersion;
    void (*playSoundFile)(const QString &resourcePath) = nullptr;
};

// The one symbol each module exports, by name "buffetpos_module": it keeps the host's table
// and returns its own.
using ModuleEntry = const void *(*)(const ModuleHost *host);
