#include "support/QtPrinting.h"

#include "platform/Smtp.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(MailMessage, headers_are_ascii_and_chinese_texts_are_encoded_words)
{
    const QString subject = QStringLiteral("今日营业报表：") + QString(40, QChar(u'汇'));
    const QByteArray message = BuildMailMessage(
        subject, QStringLiteral("正文"), QStringLiteral("owner@example.com"),
        QStringLiteral("boss@testmail.com"),
        {{QStringLiteral("2024年03月05日账单附件.htm"), QByteArray("<html>\x80\xff", 8)}},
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
    const QByteArray name
        = "=?UTF-8?B?" + QStringLiteral("2024年03月05日账单附件.htm").toUtf8().toBase64() + "?=";
    EXPECT_TRUE(message.contains(QByteArray("filename=\"" + name + "\"")));
    EXPECT_TRUE(message.contains(QByteArray("<html>\x80\xff", 8).toBase64()));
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
    EXPECT_TRUE(client.AddAttachment("x", QStringLiteral("报表.htm")));
}

} // namespace
