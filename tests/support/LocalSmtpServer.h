#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

// A real mail server (aiosmtpd) on 127.0.0.1 for one test, on a port the server picks. It
// offers STARTTLS with a certificate for smtp.testmail.com made for the test, TLS from the
// first byte, or no TLS at all; or it takes connections and never answers (Silent). It can
// hold each message for some seconds before it answers the data. Install() points the mail
// client at it: connect-to maps the host (any port) to the server, and the certificate is the
// one trusted.
//
// For the client's checks of the server, it can show instead a certificate for the right host
// that the client does not trust (Untrusted), or a trusted one made out to another host
// (OtherHost).
class LocalSmtpServer
{
public:
    enum class Mode { StartTls, Plain, Implicit, Silent };
    enum class Certificate { Trusted, Untrusted, OtherHost };

    static inline const QString hostName = QStringLiteral("smtp.testmail.com");
    static inline const QString login = QStringLiteral("boss@testmail.com");
    static inline const QString password = QStringLiteral("mail-secret-123");

    explicit LocalSmtpServer(Mode mode = Mode::StartTls, int holdSeconds = 0,
                             Certificate certificate = Certificate::Trusted);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer &) = delete;
    LocalSmtpServer &operator=(const LocalSmtpServer &) = delete;

    bool IsRunning() const { return port != 0; }
    int Port() const { return port; }

    // Points the mail client at this server (restored by the destructor).
    void Install() const;

    // Whether a message is being held now (or was).
    bool IsHolding() const;
    // Ends the server at once: open connections drop.
    void Stop();

    // The messages received so far, decoded: mail_from, rcpt_tos, from, to, subject,
    // raw_subject, date, message_id, body, attachments [{name, type, charset, content
    // (base64)}], tls, and defects (what the standards parser found wrong, as texts).
    QVector<QJsonObject> Messages() const;
    // Every login attempt: {ok, tls}.
    QVector<QJsonObject> Logins() const;

private:
    QTemporaryDir dir;
    QProcess process;
    QString trustedCertificate;
    int port = 0;
};
