/*
 * Starts an external Python SMTP script in a temporary folder and reads the port it prints first.
 * The script gets the mode, the certificate files, the login, the password and the hold seconds as
 * arguments. The script's results are read back through that folder: numbered message files, a
 * logins.jsonl file and a "holding" marker. Install points the process-wide SMTP transport at this
 * server, and the destructor clears it.
 */
#include "LocalSmtpServer.h"

#include "platform/Smtp.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// A self-signed certificate with a key of its own for a host name, made once per test program.
struct SelfSignedCertificate
{
    // The temporary folder owns both PEM files; for the static instances it lasts until program
    // exit.
    QTemporaryDir dir;
    QString certificate;
    QString key;
    bool ok = false;

    explicit SelfSignedCertificate(const QString &host)
    {
        certificate = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        // An EC key on prime256v1, unencrypted (-nodes), valid two days, with the host as both
        // common name and DNS subject alternative name.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=") + host, QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:") + host, QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), certificate});
        // ok is false if openssl is missing, runs past 30 s or exits non-zero; the constructor
        // then returns with port 0.
        ok = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    }
};

// Each certificate is made on first use and shared by every server in the program. Untrusted is a
// second certificate for the same host, separate from the trusted one, so the client's CA file
// does not cover it.
const SelfSignedCertificate &CertificateOf(LocalSmtpServer::Certificate kind)
{
    static SelfSignedCertificate trusted(LocalSmtpServer::hostName);
    if (kind == LocalSmtpServer::Certificate::Untrusted) {
        static SelfSignedCertificate untrusted(LocalSmtpServer::hostName);
        return untrusted;
    }
    if (kind == LocalSmtpServer::Certificate::OtherHost) {
        static SelfSignedCertificate otherHost(QStringLiteral("mail.elsewhere.com"));
        return otherHost;
    }
    return trusted;
}

// A missing file gives an empty list and blank lines are skipped. A line that is not a JSON object
// adds an empty object.
QVector<QJsonObject> ReadJsonLines(const QString &path)
{
    QVector<QJsonObject> objects;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return objects;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            objects << QJsonDocument::fromJson(line).object();
    }
    return objects;
}

} // namespace

LocalSmtpServer::LocalSmtpServer(Mode mode, int holdSeconds, Certificate shown)
{
    const SelfSignedCertificate &certificate = CertificateOf(shown);
    // The client trusts the certificate made out to another host, never the untrusted one.
    const SelfSignedCertificate &trusted
        = CertificateOf(shown == Certificate::Untrusted ? Certificate::Trusted : shown);
    if (!certificate.ok || !trusted.ok)
        return;
    trustedCertificate = trusted.certificate;
    // Any mode other than the three named ones is passed as "implicit".
    const QString modeName = mode == Mode::StartTls ? QStringLiteral("starttls")
        : mode == Mode::Plain                       ? QStringLiteral("plain")
        : mode == Mode::Silent                      ? QStringLiteral("silent")
                                                    : QStringLiteral("implicit");
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(LOCAL_SMTP_SERVER_SCRIPT), dir.path(), modeName,
                   certificate.certificate, certificate.key, login, password,
                   QString::number(holdSeconds)});
    if (!process.waitForStarted(10000))
        return;
    // Same handshake as the script's first printed line; a failed wait leaves port at 0.
    while (!process.canReadLine() && process.waitForReadyRead(10000)) { }
    port = process.readLine().trimmed().toInt();
}

LocalSmtpServer::~LocalSmtpServer()
{
    // The empty transport replaces the one Install set before the server is killed.
    SetSmtpTransport({});
    Stop();
}

void LocalSmtpServer::Stop()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}

bool LocalSmtpServer::IsHolding() const
{
    return QFile::exists(dir.filePath(QStringLiteral("holding")));
}

void LocalSmtpServer::Install() const
{
    SmtpTransport transport;
    transport.connectTo = {hostName + QStringLiteral("::127.0.0.1:") + QString::number(port)};
    transport.caFile = trustedCertificate;
    transport.connectTimeoutMs = 5000;
    transport.totalTimeoutMs = 20000;
    SetSmtpTransport(transport);
}

QVector<QJsonObject> LocalSmtpServer::Messages() const
{
    QVector<QJsonObject> messages;
    // Reads message-1.json, message-2.json and so on, stopping at the first number that cannot be
    // opened.
    for (int n = 1;; ++n) {
        QFile file(dir.filePath(QStringLiteral("message-%1.json").arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            break;
        messages << QJsonDocument::fromJson(file.readAll()).object();
    }
    return messages;
}

QVector<QJsonObject> LocalSmtpServer::Logins() const
{
    return ReadJsonLines(dir.filePath(QStringLiteral("logins.jsonl")));
}
