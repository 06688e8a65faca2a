/*
 * Checks the pure rules of the owner report: when it is due, which mail host a provider name
 * gives, and how the message body is built. No database is involved; each rule is called with
 * plain values and its result compared.
 */
#include "support/QtPrinting.h"

#include "data/Settings.h"
#include "office/OwnerReport.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnerReportRules, the_report_is_due_only_at_the_exact_clock_text_with_mail_enabled)
{
    struct Case
    {
        QString enabled;
        QString sendTime;
        QTime time;
        bool due;
    };
    // A case is due only when mailEnabled is exactly "真" and the send time equals the clock text
    // with two-digit fields; "8时5分9秒" never matches, and a trailing space after the flag turns
    // mail off.
    const Case cases[] = {
        {"真", "08时05分09秒", QTime(8, 5, 9), true},
        {"真", "8时5分9秒", QTime(8, 5, 9), false},
        {"真", "08时05分09秒", QTime(8, 5, 10), false},
        {"真", "23时59分59秒", QTime(23, 59, 59), true},
        {"真", "00时00分00秒", QTime(0, 0, 0), true},
        {"假", "08时05分09秒", QTime(8, 5, 9), false},
        {"", "08时05分09秒", QTime(8, 5, 9), false},
        {"真 ", "08时05分09秒", QTime(8, 5, 9), false},
    };
    for (const Case &c : cases) {
        Settings settings;
        settings.mailEnabled = c.enabled;
        settings.mailSendTime = c.sendTime;
        EXPECT_EQ(IsOwnerReportDue(settings, QDateTime(QDate(2024, 3, 5), c.time)), c.due)
            << c.sendTime.toStdString() << " at " << c.time.toString().toStdString();
    }
    EXPECT_EQ(OwnerReportClockText(QTime(8, 5, 9)), QStringLiteral("08时05分09秒"));
}

TEST(OwnerReportRules, the_host_is_made_only_from_a_plain_provider_name)
{
    EXPECT_EQ(OwnerReportHost(QStringLiteral("163")), QStringLiteral("smtp.163.com"));
    EXPECT_EQ(OwnerReportHost(QStringLiteral("mail.qq-x")), QStringLiteral("smtp.mail.qq-x.com"));
    // Anything but a plain name gives an empty host: a slash, space, @, colon, line break or
    // non-ASCII text.
    for (const char *refused : {"", "evil.com/x", "a b", "a@b", "a:25", "a\r\nb", "网易"})
        EXPECT_EQ(OwnerReportHost(QString::fromUtf8(refused)), QString()) << refused;
}

TEST(OwnerReportRules, the_body_ends_with_the_attachment_results)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(21, 30, 5));
    const QString start = QStringLiteral("2024年03月05日21时30分05秒：您好这是最新的消息请查收，非"
                                         "常感谢使用【Kestrune自助餐管理软件】");
    // The body starts with the moment written as 2024年03月05日21时30分05秒; the two attachment results
    // are appended in order, and empty ones add nothing.
    EXPECT_EQ(OwnerReportBody(now, {}, {}), start);
    EXPECT_EQ(OwnerReportBody(now, QStringLiteral("真"), QStringLiteral("假")),
              start + QStringLiteral("真假"));
}

} // namespace
