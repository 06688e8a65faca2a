/*
 * Builds MIME mail messages and sends them over SMTP with libcurl, under one process-wide
 * transport setting kept behind a mutex. SmtpClient::Connect only checks that the server accepts
 * the login, then keeps the address and credentials. Each Send opens a new Session with them,
 * builds the message with BuildMailMessage and uploads it through ReadUpload. Attachments gathered
 * by AddAttachment are used by the next Send only, whatever its outcome. Every session checks the
 * client's stop token in the progress callback, so a stop ends a running transfer.
 */
#include "platform/Smtp.h"

#include "platform/Clock.h"
#include "platform/Pinyin.h"
#include "platform/PlatformLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <curl/curl.h>
#include <sys/socket.h>

#include <memory>
#include <mutex>

namespace {

// Guards Transport(), which SetSmtpTransport replaces and CurrentSmtpTransport copies out under
// this lock.
QMutex &TransportMutex()
{
    static QMutex mutex;
    return mutex;
}

SmtpTransport &Transport()
{
    static SmtpTransport transport;
    return transport;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// An address that goes between angle brackets in the envelope and into a header line.
bool IsUsableAddress(const QString &address)
{
    // Something on each side of an @ and no space, angle bracket or quote, so the address cannot
    // close the envelope brackets or a header early; an @ may stand in the local part, the domain
    // after the last @ has none.
    static const QRegularExpression pattern(QStringLiteral("^[^\\s<>\"]+@[^\\s<>\"@]+$"));
    return pattern.match(address).hasMatch();
}

bool IsUsableHost(const QString &host)
{
    // Only letters, digits, dots and hyphens: the host goes straight into the URL, where a colon,
    // slash or @ would change its meaning; a bracketed IPv6 address does not pass.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9.-]+$"));
    return pattern.match(host).hasMatch();
}

QByteArray Base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // The reserve counts two bytes per full line plus a last one: 100 bytes give 136 characters in
    // lines of 76 and 60, 140 bytes in all; empty data gives nothing.
    lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        lines += encoded.mid(at, 76);
        lines += "\r\n";
    }
    return lines;
}

// The text as encoded words of UTF-8 in base64, short enough for a header line each, cut
// between characters; consecutive words are joined by a folding line break.
QByteArray EncodedWords(const QString &text)
{
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype at = 0; at < text.size();) {
        // A surrogate pair is taken whole, so a character above U+FFFF is never split across two
        // words.
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(at, length).toUtf8();
        // 45 bytes of UTF-8 give 60 base64 characters, 72 with =?UTF-8?B? and ?= around them,
        // within a header line; a Han character is three bytes, so 15 fit in one word.
        if (chunk.size() + character.size() > 45) {
            words << chunk;
            chunk.clear();
        }
        chunk += character;
        at += length;
    }
    // An empty subject still yields one encoded word, with an empty payload.
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QByteArray encoded;
    for (const QByteArray &word : words) {
        if (!encoded.isEmpty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return encoded;
}

// RFC 2231's attribute characters: what an extended parameter value holds without a percent.
bool IsAttributeCharacter(char32_t c)
{
    // The c < 128 test keeps a character above U+FFFF from being cut to 16 bits and matching one
    // of the symbols.
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')
        || (c < 128 && QStringView(u"!#$&+-.^_`|~").contains(QChar(char16_t(c))));
}

bool IsPlainParameterValue(const QString &value)
{
    // Printable ASCII without quote or backslash can stand inside a quoted parameter as it is; an
    // empty value counts as plain.
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('"')
            || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

// attribute*=UTF-8''value, percent-encoded; a long value goes in numbered sections
// (attribute*0*=UTF-8''...; attribute*1*=...) of at most 60 characters, each cut between
// characters, one per header line of less than 78.
QByteArray ExtendedParameter(const QByteArray &attribute, const QString &value)
{
    // Starts with one empty section so the first unit has somewhere to go; an empty value gives
    // attribute*=UTF-8'' with nothing after it.
    QByteArrayList sections{QByteArray()};
    for (const char32_t c : value.toUcs4()) {
        QByteArray unit;
        if (c < 128 && IsAttributeCharacter(c)) {
            unit += char(c);
        } else {
            // Each UTF-8 byte becomes %XX in upper-case hex, so a Han character takes nine
            // characters as one unit.
            for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
                unit += '%' + QByteArray(1, byte).toHex().toUpper();
        }
        // The first section also carries the charset, UTF-8''.
        const qsizetype room = sections.size() == 1 ? 53 : 60;
        // 53 plus the seven characters of UTF-8'' matches the 60 of later sections; a unit is
        // never split, and an empty section always takes it. With Han characters of nine each,
        // five fit in the first section (45), six in each later one (54).
        if (!sections.last().isEmpty() && sections.last().size() + unit.size() > room)
            sections << QByteArray();
        sections.last() += unit;
    }
    // One section needs no number; otherwise sections are numbered from 0, joined by a semicolon
    // and a folding line break, and only section 0 names the charset.
    if (sections.size() == 1)
        return attribute + "*=UTF-8''" + sections[0];
    QByteArray parameters;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i > 0)
            parameters += ";\r\n ";
        parameters += attribute + '*' + QByteArray::number(i) + '*' + '='
            + (i == 0 ? QByteArray("UTF-8''") : QByteArray()) + sections[i];
    }
    return parameters;
}

// A plain ASCII name for readers that know no extended parameters: letters, digits, dots,
// hyphens and underscores stay, a Han character becomes its pinyin ("Zhang"), anything else
// one underscore; at most 60 characters, keeping a short extension.
QString AsciiStandInName(const QString &name)
{
    QString standIn;
    for (const char32_t c : name.toUcs4()) {
        if (c < 128
            && ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')
                || c == U'.' || c == U'-' || c == U'_')) {
            standIn += QChar(char16_t(c));
            continue;
        }
        const QString reading = PinyinReading(c);
        if (!reading.isEmpty())
            standIn += reading.left(1).toUpper() + reading.mid(1);
        else if (!standIn.endsWith(QLatin1Char('_')))
            standIn += QLatin1Char('_');
    }
    constexpr qsizetype limit = 60;
    if (standIn.size() > limit) {
        const qsizetype dot = standIn.lastIndexOf(QLatin1Char('.'));
        const QString extension
            = dot >= 0 && standIn.size() - dot <= 10 ? standIn.mid(dot) : QString();
        standIn = standIn.left(limit - extension.size()) + extension;
    }
    return standIn.isEmpty() || standIn == QStringLiteral("_") ? QStringLiteral("attachment")
                                                               : standIn;
}

// The part headers of one attachment, each ending in CR LF.
QByteArray AttachmentHeaders(const MailAttachment &attachment)
{
    const bool plain = IsPlainParameterValue(attachment.name);
    const QByteArray type = attachment.contentType.isEmpty()
        ? QByteArray("application/octet-stream")
        : attachment.contentType.toUtf8();
    const QByteArray shownName
        = plain ? attachment.name.toLatin1() : AsciiStandInName(attachment.name).toLatin1();
    QByteArray headers = "Content-Type: " + type + ";\r\n name=\"" + shownName + "\"\r\n";
    headers += "Content-Disposition: attachment;\r\n ";
    headers += plain ? "filename=\"" + shownName + "\""
                     : ExtendedParameter("filename", attachment.name);
    headers += "\r\nContent-Transfer-Encoding: base64\r\n";
    return headers;
}

// libcurl calls this at least once a second while a transfer runs; non-zero aborts it.
int AbortWhenStopped(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The token is the one Session passes as XFERINFODATA, its own stop member.
    return static_cast<const std::stop_token *>(userData)->stop_requested() ? 1 : 0;
}

QByteArray RandomHex(int bytes)
{
    // Twice as many hex characters as bytes: 12 bytes give a 24-character boundary tail, 16 bytes
    // a 32-character Message-ID.
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return random.toHex();
}

struct EasyCleanup
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;

struct ListFree
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListFree>;

void Append(List &list, const QByteArray &item)
{
    // curl_slist_append returns the head of the list, or null on failure, in which case the old
    // list stays as it was and is kept.
    curl_slist *extended = curl_slist_append(list.get(), item.constData());
    if (extended) {
        (void)list.release();
        list.reset(extended);
    }
}

struct Upload
{
    QByteArray data;
    qsizetype offset = 0;
};

size_t ReadUpload(char *buffer, size_t size, size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    // Copies at most what libcurl's buffer holds; once offset reaches the end the length is 0,
    // which tells libcurl the upload is complete.
    const qsizetype length = qMin(qsizetype(size * count), upload->data.size() - upload->offset);
    memcpy(buffer, upload->data.constData() + upload->offset, size_t(length));
    upload->offset += length;
    return size_t(length);
}

// One session with the server: the address, the TLS rules, the credentials and the
// time-outs; what it does is up to the caller.
class Session
{
public:
    Session(const QString &host, int port, const QString &account, const QString &password,
            const std::stop_token &stop)
        : stop(stop)
    {
        static std::once_flag curlStarted;
        // curl_global_init must run once before any handle is used and is not thread-safe;
        // call_once lets the first Session, on any thread, do it.
        std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // A copy taken once per session, so a later SetSmtpTransport affects only later sessions.
        const SmtpTransport transport = CurrentSmtpTransport();
        curl.reset(curl_easy_init());
        // Without a handle the session stays empty and Perform reports "no mail session".
        if (!curl)
            return;
        CURL *handle = curl.get();
        errorText[0] = '\0';
        // 465 is TLS from the start; elsewhere STARTTLS is required, never optional.
        const QString scheme = port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp");
        const QByteArray url
            = (scheme + QStringLiteral("://") + host + QLatin1Char(':') + QString::number(port))
                  .toUtf8();
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        // CURLUSESSL_ALL makes a server without STARTTLS a failure instead of a plain-text
        // session.
        curl_easy_setopt(handle, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!transport.caFile.isEmpty())
            curl_easy_setopt(handle, CURLOPT_CAINFO, transport.caFile.toUtf8().constData());
        // libcurl keeps only a pointer to the CONNECT_TO list, so it is a member that lives with
        // the handle; it is set only when the transport names entries.
        for (const QString &entry : transport.connectTo)
            Append(connectTo, entry.toUtf8());
        if (connectTo)
            curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo.get());
        curl_easy_setopt(handle, CURLOPT_USERNAME, account.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(transport.connectTimeoutMs));
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(transport.totalTimeoutMs));
        // No signals for time-outs, as libcurl requires when it runs on more than one thread.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
        // Progress must be on for the xferinfo callback, and with it the stop check, to be called
        // at all.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, AbortWhenStopped);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &this->stop);
    }

    CURL *Handle() const { return curl.get(); }

    // Runs the transfer; the empty text on success, else libcurl's reason.
    QString Perform()
    {
        if (!curl)
            return QStringLiteral("no mail session");
        // A stop that came before the transfer ends it without touching the network.
        if (stop.stop_requested())
            return QStringLiteral("stopped");
        const CURLcode code = curl_easy_perform(curl.get());
        if (code == CURLE_OK)
            return {};
        // libcurl keeps a connection that failed in the protocol and, when the session ends,
        // says QUIT on it and waits for the answer; from a server that holds a message that
        // can take minutes, also after a stop. The server has failed us: drop it at once.
        curl_socket_t socket = CURL_SOCKET_BAD;
        // shutdown rather than close: the socket stays libcurl's to close, but further reads and
        // writes on it fail at once.
        if (curl_easy_getinfo(curl.get(), CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK
            && socket != CURL_SOCKET_BAD)
            ::shutdown(socket, SHUT_RDWR);
        QString reason = QString::fromUtf8(curl_easy_strerror(code));
        // The buffer was emptied in the constructor, so detail is added only when libcurl wrote
        // some during this transfer.
        if (errorText[0] != '\0')
            reason += QStringLiteral(": ") + QString::fromUtf8(errorText);
        return reason;
    }

private:
    // The progress callback reads it for the whole session.
    const std::stop_token &stop;
    Easy curl;
    List connectTo;
    // libcurl writes its detailed failure text here during Perform, so it must live as long as the
    // handle.
    char errorText[CURL_ERROR_SIZE];
};

} // namespace

void SetSmtpTransport(const SmtpTransport &transport)
{
    // The whole transport is replaced under the lock, so a reader never gets a mix of the old and
    // the new.
    QMutexLocker lock(&TransportMutex());
    Transport() = transport;
}

SmtpTransport CurrentSmtpTransport()
{
    QMutexLocker lock(&TransportMutex());
    return Transport();
}

QByteArray BuildMailMessage(const QString &subject, const QString &body, const QString &recipient,
                            const QString &sender, const QVector<MailAttachment> &attachments,
                            const QDateTime &date)
{
    // The boundary holds an underscore, which base64 never yields, so no encoded line can look
    // like a boundary.
    const QByteArray boundary = "=_buffetpos_" + RandomHex(12);
    // The domain is the text after the last @ of the sender; with no @, section returns the whole
    // sender.
    const QString domain = sender.section(QLatin1Char('@'), -1);
    QByteArray message;
    message += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    // Addresses go in bare angle brackets with no display name; Send has checked them for line
    // breaks, brackets and quotes first.
    message += "From: <" + sender.toUtf8() + ">\r\n";
    message += "To: <" + recipient.toUtf8() + ">\r\n";
    message += "Subject: " + EncodedWords(subject) + "\r\n";
    message += "Message-ID: <" + RandomHex(16) + "@" + domain.toUtf8() + ">\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    message += "\r\n";
    message += "--" + boundary + "\r\n";
    message += "Content-Type: text/plain; charset=UTF-8\r\n";
    message += "Content-Transfer-Encoding: base64\r\n\r\n";
    // The body and each attachment go as base64 in CR LF lines, so any bytes and line endings pass
    // unchanged.
    message += Base64Lines(body.toUtf8());
    for (const MailAttachment &attachment : attachments) {
        message += "--" + boundary + "\r\n";
        message += AttachmentHeaders(attachment) + "\r\n";
        message += Base64Lines(attachment.content);
    }
    message += "--" + boundary + "--\r\n";
    return message;
}

bool SmtpClient::Connect(const QString &serverHost, int serverPort, const QString &serverAccount,
                         const QString &serverPassword)
{
    // Cleared first, so a failed Connect leaves the client unable to Send even after an earlier
    // success.
    connected = false;
    if (!IsUsableHost(serverHost) || serverPort < 1 || serverPort > 65535) {
        qCWarning(lcPlatform) << "mail: no usable server" << serverHost << serverPort;
        return false;
    }
    // The session, and with it the connection, ends when this function returns; each Send logs in
    // again on a session of its own.
    Session session(serverHost, serverPort, serverAccount, serverPassword, stop);
    // Connect only: greeting, EHLO, TLS and the login, no mail.
    curl_easy_setopt(session.Handle(), CURLOPT_CONNECT_ONLY, 1L);
    // With CONNECT_ONLY a wrong password or a failed certificate check fails here, before any
    // message is built.
    const QString error = session.Perform();
    if (!error.isEmpty()) {
        qCWarning(lcPlatform) << "mail: cannot log in to" << serverHost << serverPort << error;
        return false;
    }
    host = serverHost;
    port = serverPort;
    account = serverAccount;
    password = serverPassword;
    connected = true;
    return true;
}

bool SmtpClient::AddAttachment(const QByteArray &content, const QString &name,
                               const QString &contentType)
{
    // Name and type go into header lines, where a line break would start a header of its own; the
    // content is base64 and needs no check.
    if (name.isEmpty() || HasLineBreak(name) || HasLineBreak(contentType)) {
        qCWarning(lcPlatform) << "mail: refused the attachment" << name << contentType;
        return false;
    }
    attachments.append({name, content, contentType});
    return true;
}

QString SmtpClient::Send(const QString &subject, const QString &body, const QString &recipient,
                         const QString &sender)
{
    // Taken out before any check, so a send that is refused or fails still drops them and the next
    // mail starts with none.
    const QVector<MailAttachment> toSend = std::exchange(attachments, {});
    QString error;
    if (!connected)
        error = QStringLiteral("not connected");
    else if (HasLineBreak(subject) || HasLineBreak(sender) || HasLineBreak(recipient))
        error = QStringLiteral("a line break in the subject, the sender or the recipient");
    else if (!IsUsableAddress(sender) || !IsUsableAddress(recipient))
        error = QStringLiteral("no usable sender or recipient address");
    if (!error.isEmpty()) {
        qCWarning(lcPlatform) << "mail: not sent:" << error;
        return error;
    }

    Session session(host, port, account, password, stop);
    CURL *handle = session.Handle();
    // Message, sender text and recipient list are locals that libcurl reads during Perform, so
    // they stay alive until it returns.
    Upload upload{BuildMailMessage(subject, body, recipient, sender, toSend, CurrentDateTime()), 0};
    const QByteArray from = "<" + sender.toUtf8() + ">";
    List recipients;
    Append(recipients, "<" + recipient.toUtf8() + ">");
    // Without a handle the options are skipped and Perform returns "no mail session".
    if (handle) {
        curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
        // The size is given up front; ReadUpload then hands the message out piece by piece.
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    }
    error = session.Perform();
    if (!error.isEmpty())
        qCWarning(lcPlatform) << "mail: not sent to" << recipient << "through" << host << port
                              << error;
    // The empty text when the mail was handed over, else the reason that was logged.
    return error;
}
