/*
 * Forwards each HTTP and mail routine to the net module's table, loading the module through
 * LoadNetModule on the first call. When it cannot be loaded, no table entry is touched and each
 * routine gives an empty, default or failing result.
 */
#include "platform/Http.h"
#include "platform/Modules.h"
#include "platform/PlatformLog.h"
#include "platform/Smtp.h"

// HTTP and mail as the program calls them: each call opens the net module (libcurl) on first
// use and runs the routine there. Without the module a read gives nothing and mail fails.

HttpResult HttpGet(const QString &url, int timeoutMs, qint64 maxBytes, std::stop_token stop)
{
    const NetModule *net = LoadNetModule();
    return net ? net->httpGet(url, timeoutMs, maxBytes, stop) : HttpResult{};
}

void SetSmtpTransport(const SmtpTransport &transport)
{
    // Without the module the transport is dropped, so CurrentSmtpTransport then answers a default
    // SmtpTransport.
    if (const NetModule *net = LoadNetModule())
        net->setSmtpTransport(transport);
}

SmtpTransport CurrentSmtpTransport()
{
    const NetModule *net = LoadNetModule();
    return net ? net->currentSmtpTransport() : SmtpTransport{};
}

QByteArray BuildMailMessage(const QString &subject, const QString &body, const QString &recipient,
                            const QString &sender, const QVector<MailAttachment> &attachments,
                            const QDateTime &date)
{
    const NetModule *net = LoadNetModule();
    return net ? net->buildMailMessage(subject, body, recipient, sender, attachments, date)
               : QByteArray();
}

bool SmtpClient::Connect(const QString &serverHost, int serverPort, const QString &serverAccount,
                         const QString &serverPassword)
{
    const NetModule *net = LoadNetModule();
    // The module routines receive this client by reference, so Connect, AddAttachment and Send all
    // work on the same object.
    return net && net->smtpConnect(*this, serverHost, serverPort, serverAccount, serverPassword);
}

bool SmtpClient::AddAttachment(const QByteArray &content, const QString &name,
                               const QString &contentType)
{
    const NetModule *net = LoadNetModule();
    return net && net->smtpAddAttachment(*this, content, name, contentType);
}

QString SmtpClient::Send(const QString &subject, const QString &body, const QString &recipient,
                         const QString &sender)
{
    const NetModule *net = LoadNetModule();
    // Without the module the answer is a non-empty error text rather than an empty string.
    return net ? net->smtpSend(*this, subject, body, recipient, sender)
               : QStringLiteral("the mail module cannot be opened");
}
