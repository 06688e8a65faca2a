#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stop_token>

// Sending mail over libcurl. The password never crosses the network in the clear: port 465
// speaks TLS from the first byte, every other port must offer STARTTLS (the connection fails
// when the server offers none), and the server's certificate is verified. The password is a
// credential of the transfer, never part of a URL, and nothing here is traced.

// How the client reaches a server beyond the host and port it is given. The program uses
// the defaults; tests point a host at a local server and trust its certificate.
struct SmtpTransport
{
    // libcurl connect-to entries, "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT".
    QStringList connectTo;
    // Certificates to trust besides none: empty uses the system's store.
    QString caFile;
    int connectTimeoutMs = 15000;
    int totalTimeoutMs = 120000;
};

void SetSmtpTransport(const SmtpTransport &transport);
SmtpTransport CurrentSmtpTransport();

struct MailAttachment
{
    QString name;
    QByteArray content;
    // The MIME type with its parameters ("text/html; charset=GBK"); empty for
    // application/octet-stream. The content goes as it is, in base64.
    QString contentType;
};

// What Send writes: the headers (Date, From, To, Subject, Message-ID), the body as UTF-8
// text and the attachments, all as one multipart message. A subject outside ASCII is encoded
// words. An attachment's name goes into its Content-Disposition as filename="..." when it is
// plain ASCII, else as filename*=UTF-8''... (percent-encoded, in numbered sections when long),
// with a plain ASCII stand-in (Han characters as their pinyin) in the Content-Type's name for
// readers that know no encoded parameters.
QByteArray BuildMailMessage(const QString &subject, const QString &body, const QString &recipient,
                            const QString &sender, const QVector<MailAttachment> &attachments,
                            const QDateTime &date);

class SmtpClient
{
public:
    // A stop asked through the token ends a connect or a send that runs within a second; it
    // then fails.
    explicit SmtpClient(std::stop_token stop = {}) : stop(std::move(stop)) { }

    // Connects and logs in, so a refused login shows here, before anything is sent; the
    // connection itself is not kept, Send logs in again. A host of anything but letters,
    // digits, hyphens and dots, or a port outside 1 to 65535, fails without a connection.
    bool Connect(const QString &host, int port, const QString &account, const QString &password);

    // Keeps an attachment for the next Send; false for a name that is empty or holds a line
    // break, or a content type that holds a line break. An empty content type sends it as
    // application/octet-stream.
    bool AddAttachment(const QByteArray &content, const QString &name,
                       const QString &contentType = {});

    // Sends a message to one recipient through the server of the last successful Connect,
    // with the attachments added since the last Send. The empty text when the server took
    // it, else the reason. A subject, sender or recipient with a line break is refused.
    QString Send(const QString &subject, const QString &body, const QString &recipient,
                 const QString &sender);

    bool IsConnected() const { return connected; }

private:
    std::stop_token stop;
    QString host;
    int port = 0;
    QString account;
    QString password;
    bool connected = false;
    QVector<MailAttachment> attachments;
};
