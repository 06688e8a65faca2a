#include "support/LocalSmtpServer.h"
#include "support/QtPrinting.h"
#include "support/StandardErrorCapture.h"

#include "platform/Smtp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Reads a message from standard input with Python's standards parser (and, for the names, the
// old compat32 one) and prints what it found: every defect of the message, its parts and their
// headers, and for each attachment its name, type, charset, Content-Type name and bytes.
const char strictReader[] = R"(
import base64, email, email.policy, json, sys
raw = sys.stdin.buffer.read()
strict = email.message_from_bytes(raw, policy=email.policy.strict)
old = email.message_from_bytes(raw, policy=email.policy.compat32)
defects = [repr(d) for d in strict.defects]
attachments = []
for part, oldPart in zip(strict.walk(), old.walk()):
    defects += [repr(d) for d in part.defects]
    for name, value in part.items():
        defects += [name + ": " + repr(d) for d in value.defects]
    if part.is_attachment():
        attachments.append({
            "name": part.get_filename(),
            "old_name": oldPart.get_filename(),
            "type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "type_name": part["Content-Type"].params.get("name"),
            "content": base64.b64encode(part.get_payload(decode=True)).decode(),
        })
print(json.dumps({"defects": defects, "attachments": attachments}))
)";

QJsonObject ReadStrictly(const QByteArray &message)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(strictReader)});
    if (!python.waitForStarted(10000))
        return {};
    python.write(message);
    python.closeWriteChannel();
    python.waitForFinished(30000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

TEST(MailMessage, headers_are_ascii_and_chinese_texts_are_encoded_words)
{
    const QString subject = QStringLiteral("今日营业报表：") + QString(40, QChar(u'汇'));
    const QByteArray message = BuildMailMessage(
        subject, QStringLiteral("正文"), QStringLiteral("owner@example.com"),
        QStringLiteral("boss@testmail.com"),
        {{QStringLiteral("2024年03月05日账单附件.htm"), QByteArray("<html>\x80\xff", 8), {}}},
        QDateTime(QDate(2024, 3, 5), QTime(21, 30, 5)));

    const qsizetype headerEnd = message.indexOf("\r\n\r\n");
    ASSERT_GT(headerEnd, 0);
    const QByteArray headers = message.left(headerEnd);
    for (const char c : message)
        EXPECT_LT(static_cast<unsigned char>(c), 128) << "only ASCII goes on the wire";
    // Every line ends with CR LF and stays within the line limit.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("[^\\r]\\n"))
                     .match(QString::fromLatin1(message))
                     .hasMatch());
    for (const QByteArray &line : message.split('\n'))
        EXPECT_LE(line.size(), 999);
    EXPECT_TRUE(headers.startsWith("Date: 05 Mar 2024 21:30:05 ")) << headers.left(40).data();
    EXPECT_TRUE(headers.contains("\r\nFrom: <boss@testmail.com>\r\n"));
    EXPECT_TRUE(headers.contains("\r\nTo: <owner@example.com>\r\n"));
    EXPECT_TRUE(headers.contains("\r\nSubject: =?UTF-8?B?"));
    EXPECT_TRUE(headers.contains("?=\r\n =?UTF-8?B?")) << "a long subject is folded";
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\r\\nMessage-ID: <[0-9a-f]{32}@testmail\\.com>"))
            .match(QString::fromLatin1(headers))
            .hasMatch());
    EXPECT_TRUE(message.contains("Content-Type: application/octet-stream;"));
    EXPECT_TRUE(message.contains(QByteArray("<html>\x80\xff", 8).toBase64()));
}

// The names as a strict reader gets them back, without a defect; an old reader that knows no
// encoded parameters still finds a plain ASCII name; the bytes arrive unchanged.
TEST(MailMessage, attachment_names_read_back_by_a_strict_parser_without_defects)
{
    struct Case
    {
        QString name;
        QString asciiName; // the Content-Type's name
    };
    const Case cases[] = {
        // The owner report's names; the break of the old encoded words fell inside ".htm".
        {QStringLiteral("2024年03月05日21时30分05秒库存报警附件.htm"),
         QStringLiteral("2024Nian03Yue05Ri21Shi30Fen05MiaoKuCunBaoJingFuJian.htm")},
        {QStringLiteral("2024年03月05日21时30分05秒账单附件.htm"),
         QStringLiteral("2024Nian03Yue05Ri21Shi30Fen05MiaoZhangDanFuJian.htm")},
        // Long enough for numbered sections.
        {QString(30, QChar(u'汇')) + QStringLiteral("报表.htm"), {}},
        {QStringLiteral("report.htm"), QStringLiteral("report.htm")},
        {QStringLiteral("a \"b\" 100%.htm"), QStringLiteral("a_b_100_.htm")},
        {QStringLiteral("报表😀.htm"), QStringLiteral("BaoBiao_.htm")},
    };
    QVector<MailAttachment> attachments;
    int n = 0;
    for (const Case &c : cases) {
        QByteArray content = "<html>" + QByteArray::number(++n) + "\x80\xff\r\n\x00";
        attachments.append({c.name, content, QStringLiteral("text/html; charset=GBK")});
    }
    const QByteArray message = BuildMailMessage(
        QStringLiteral("日报"), QStringLiteral("正文"), QStringLiteral("owner@example.com"),
        QStringLiteral("boss@testmail.com"), attachments, QDateTime(QDate(2024, 3, 5), QTime()));

    EXPECT_FALSE(message.contains("filename=\"=?")) << "no encoded words in a parameter";
    for (const QByteArray &line : message.split('\n'))
        EXPECT_LE(line.size(), 79) << line.constData();

    const QJsonObject read = ReadStrictly(message);
    EXPECT_EQ(read["defects"].toArray(), QJsonArray());
    const QJsonArray found = read["attachments"].toArray();
    ASSERT_EQ(found.size(), std::size(cases));
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Case &c = cases[i];
        const QJsonObject attachment = found[i].toObject();
        EXPECT_EQ(attachment["name"].toString(), c.name);
        EXPECT_EQ(attachment["old_name"].toString(), c.name);
        EXPECT_EQ(attachment["type"].toString(), QStringLiteral("text/html"));
        EXPECT_EQ(attachment["charset"].toString(), QStringLiteral("gbk"));
        const QString asciiName = attachment["type_name"].toString();
        if (!c.asciiName.isEmpty()) {
            EXPECT_EQ(asciiName, c.asciiName);
        }
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9._-]{1,60}$"))
                        .match(asciiName)
                        .hasMatch())
            << asciiName.toStdString();
        EXPECT_EQ(QByteArray::fromBase64(attachment["content"].toString().toLatin1()),
                  attachments[i].content);
    }
}

TEST(SmtpClient, refuses_what_it_cannot_use_without_any_connection)
{
    SmtpClient client;
    EXPECT_FALSE(client.Connect(QStringLiteral("smtp.a b.com"), 25, "a", "b"));
    EXPECT_FALSE(client.Connect(QStringLiteral("smtp.163.com/x"), 25, "a", "b"));
    EXPECT_FALSE(client.Connect(QStringLiteral("smtp.163.com"), 0, "a", "b"));
    EXPECT_FALSE(client.Connect(QStringLiteral("smtp.163.com"), 65536, "a", "b"));
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client
                     .Send(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("o@x.com"),
                           QStringLiteral("a@x.com"))
                     .isEmpty());
    EXPECT_FALSE(client.AddAttachment("x", QString()));
    EXPECT_FALSE(client.AddAttachment("x", QStringLiteral("a\r\nb.htm")));
    EXPECT_FALSE(
        client.AddAttachment("x", QStringLiteral("a.htm"), QStringLiteral("text/html\r\nX: y")));
    EXPECT_TRUE(client.AddAttachment("x", QStringLiteral("报表.htm")));
}

// The server's certificate is checked before the login, with STARTTLS and with TLS from the
// start: one that no trusted authority signed, or a trusted one made out to another host, ends
// the connection before the password has left (the server records no login); the trusted one
// for the right host lets the same login through.
TEST(SmtpClient, a_certificate_not_trusted_or_for_another_host_is_refused_before_the_login)
{
    using Certificate = LocalSmtpServer::Certificate;
    const struct
    {
        const char *name;
        Certificate certificate;
        const char *reason; // part of libcurl's reason in the log; nullptr: connected
    } cases[] = {
        {"trusted", Certificate::Trusted, nullptr},
        {"untrusted", Certificate::Untrusted, "certificate problem"},
        {"another host", Certificate::OtherHost, "host name"},
    };
    for (const LocalSmtpServer::Mode mode :
         {LocalSmtpServer::Mode::StartTls, LocalSmtpServer::Mode::Implicit}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name)
                         + (mode == LocalSmtpServer::Mode::Implicit ? " on 465" : " on 25"));
            LocalSmtpServer server(mode, 0, c.certificate);
            ASSERT_TRUE(server.IsRunning());
            server.Install();
            SmtpClient client;
            StandardErrorCapture log;
            const bool connected = client.Connect(
                LocalSmtpServer::hostName, mode == LocalSmtpServer::Mode::Implicit ? 465 : 25,
                LocalSmtpServer::login, LocalSmtpServer::password);
            EXPECT_EQ(connected, c.reason == nullptr) << log.Text().toStdString();
            EXPECT_EQ(server.Logins().size(), c.reason ? 0 : 1);
            if (c.reason) {
                EXPECT_TRUE(log.Text().contains(QString::fromLatin1(c.reason)))
                    << log.Text().toStdString();
            }
        }
    }
}

// A stop asked from another thread ends a connect to a server that never answers and a send
// that the server holds for a minute, by the stop (libcurl's callback abort), neither by a
// time-out nor by the server's answer.
TEST(SmtpClient, a_stop_ends_a_connect_or_a_send_that_waits_on_the_server)
{
    for (const bool atSend : {false, true}) {
        LocalSmtpServer server(
            atSend ? LocalSmtpServer::Mode::StartTls : LocalSmtpServer::Mode::Silent, 60);
        ASSERT_TRUE(server.IsRunning());
        server.Install();
        std::stop_source stop;
        SmtpClient client(stop.get_token());
        if (atSend) {
            ASSERT_TRUE(client.Connect(LocalSmtpServer::hostName, 25, LocalSmtpServer::login,
                                       LocalSmtpServer::password));
        }
        std::jthread stopper([&server, &stop, atSend] {
            // The stop comes while the server holds the message, or keeps silent.
            for (int i = 0; i < 200 && atSend && !server.IsHolding(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stop.request_stop();
        });
        StandardErrorCapture log;
        if (atSend) {
            const QString error
                = client.Send(QStringLiteral("s"), QStringLiteral("b"),
                              QStringLiteral("owner@example.com"), LocalSmtpServer::login);
            EXPECT_TRUE(error.contains(QStringLiteral("callback"))) << error.toStdString();
        } else {
            EXPECT_FALSE(client.Connect(LocalSmtpServer::hostName, 25, LocalSmtpServer::login,
                                        LocalSmtpServer::password));
            EXPECT_TRUE(log.Text().contains(QStringLiteral("callback")))
                << log.Text().toStdString();
        }
        EXPECT_FALSE(log.Text().contains(LocalSmtpServer::password));
        // Ended before the server's hold: it has recorded no message.
        EXPECT_TRUE(server.Messages().isEmpty());
    }
}

} // namespace
