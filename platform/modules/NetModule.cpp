/*
 * The network module's entry point: it keeps the program's host table and hands back one static
 * table of the network functions.
 */
#include "platform/modules/ModuleHost.h"

BUFFETPOS_MODULE_ENTRY buffetpos_module(const ModuleHost *host)
{
    // The host is stored first, so that CurrentDateTime and RunModal inside the module reach the
    // program's own.
    KeepModuleHost(host);
    // This table is built on the first call only, and its address stays valid for the whole
    // program; the lambdas forward to the members of SmtpClient.
    static const NetModule module{
        moduleInterfaceVersion,
        &HttpGet,
        &SetSmtpTransport,
        &CurrentSmtpTransport,
        &BuildMailMessage,
        [](SmtpClient &client, const QString &serverHost, int port, const QString &account,
           const QString &password) { return client.Connect(serverHost, port, account, password); },
        [](SmtpClient &client, const QByteArray &content, const QString &name,
           const QString &contentType) { return client.AddAttachment(content, name, contentType); },
        [](SmtpClient &client, const QString &subject, const QString &body,
           const QString &recipient,
           const QString &sender) { return client.Send(subject, body, recipient, sender); },
    };
    return &module;
}
