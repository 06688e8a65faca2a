#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

// A real mail server (aiosmtpd) on 127.0.0.1 for one test, on a port the server picks. It
// offers STARTTLS with a certificate for smtp.testmail.com made for the test, TLS from the
// first byte, or no TLS at all. Install() points the mail client at it: connect-to maps the
// host (any port) to the server, and the certificate is the one trusted.
class LocalSmtpServer
{
public:
    enum class Mode { StartTls, Plain, Implicit };

    static inline const QString hostName = QStringLiteral("smtp.testmail.com");
    static inline const QString login = QStringLiteral("boss@testmail.com");
    static inline const QString password = QStringLiteral("mail-secret-123");

    explicit LocalSmtpServer(Mode mode = Mode::StartTls);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer &) = delete;
    LocalSmtpServer &operator=(const LocalSmtpServer &) = delete;

    bool IsRunning() const { return port != 0; }
    int Port() const { return port; }

    // Points the mail client at this server (restored by the destructor).
    void Install() const;

    // The messages received so far, decoded: mail_from, rcpt_tos, from, to, subject,
    // raw_subject, date, message_id, body, attachments [{name, content (base64)}], tls.
    QVector<QJsonObject> Messages() const;
    // Every login attempt: {ok, tls}.
    QVector<QJsonObject> Logins() const;

private:
    QTemporaryDir dir;
    QProcess process;
    int port = 0;
};
