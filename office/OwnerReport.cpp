/*
 * Builds and sends the owner's daily report mail. IsOwnerReportDue compares the clock, in the text
 * form of the send-time setting, with that setting. SendOwnerReport first derives the server host
 * from the provider name and connects, and only then builds each requested report file and
 * attaches it. Each attachment's result text, "真" or "假", goes into the body after a timestamp and
 * the greeting. Failures are logged under lcOffice and returned as one of three outcomes.
 */
#include "office/OwnerReport.h"

#include "data/Booleans.h"
#include "data/DateTimeText.h"
#include "data/NumberText.h"
#include "data/Settings.h"
#include "office/BillReport.h"
#include "office/OfficeLog.h"
#include "office/StockAlarmReport.h"
#include "platform/Clock.h"
#include "platform/Smtp.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>

namespace {

QString TwoDigits(int value)
{
    // Zero-pads to two places, so 5 becomes "05". A value over 99 keeps all its digits.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The port as the settings hold it; a text that is no number, or one beyond an int, is 0.
int PortNumber(const QString &text)
{
    const qint64 port = TextToWhole(text);
    // A negative text such as "-25" also gives 0.
    if (port < 0 || port > std::numeric_limits<int>::max())
        return 0;
    return int(port);
}

// Adds the report file as an attachment; "真" when the client took it, "假" otherwise.
QString Attach(SmtpClient &client, bool written, const QString &path, const QString &nameEnd)
{
    if (!written)
        return falseText;
    // The whole file is read into memory. The attachment is named with the current moment followed
    // by nameEnd.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcOffice) << "owner report: cannot read" << path << file.errorString();
        return falseText;
    }
    const QByteArray content = file.readAll();
    return BooleanText(client.AddAttachment(content, DateTimeText(CurrentDateTime()) + nameEnd,
                                            QString::fromLatin1(ownerReportAttachmentType)));
}

} // namespace

QString OwnerReportClockText(const QTime &time)
{
    // For 8:05:09 this gives "08时05分09秒".
    return TwoDigits(time.hour()) + QStringLiteral("时") + TwoDigits(time.minute())
        + QStringLiteral("分") + TwoDigits(time.second()) + QStringLiteral("秒");
}

bool IsOwnerReportDue(const Settings &settings, const QDateTime &now)
{
    // The match is to the second, so the report is due only during that one second of the day; a
    // check that does not run within it finds nothing due.
    return IsTrueText(settings.mailEnabled)
        && OwnerReportClockText(now.time()) == settings.mailSendTime;
}

QString OwnerReportHost(const QString &providerName)
{
    // The pattern is anchored and needs at least one character, so an empty name or one holding
    // spaces or slashes gives the empty host. "example" gives "smtp.example.com".
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9.-]+$"));
    if (!allowed.match(providerName).hasMatch())
        return {};
    return QStringLiteral("smtp.") + providerName + QStringLiteral(".com");
}

QString OwnerReportBody(const QDateTime &now, const QString &stockResult, const QString &billResult)
{
    return DateTimeText(now)
        + QStringLiteral("：您好这是最新的消息请查收，非常感谢使用【Kestrune自助餐管理软件】")
        + stockResult + billResult;
}

OwnerReportOutcome SendOwnerReport(const Settings &settings, DatabaseConnection &connection,
                                   const QString &runFolder, std::stop_token stop)
{
    const QString host = OwnerReportHost(settings.mailProviderName);
    // An unusable name is reported as a failed connect, before any network work.
    if (host.isEmpty()) {
        qCWarning(lcOffice) << "owner report: the provider name is no host name:"
                            << settings.mailProviderName;
        return OwnerReportOutcome::ConnectFailed;
    }
    // The stop token moves into the client, which then ends a connect or send when a stop is
    // asked.
    SmtpClient client(std::move(stop));
    // Connecting comes first, so a failed connect builds no report files.
    if (!client.Connect(host, PortNumber(settings.mailServerPort), settings.mailAccount,
                        settings.mailPassword))
        return OwnerReportOutcome::ConnectFailed;

    QString stockResult;
    if (IsTrueText(settings.mailAttachStockAlarm)) {
        // The report is built here and its result decides whether Attach reads the file at the
        // stock-alarm path.
        stockResult = Attach(
            client, BuildStockAlarmReport(connection, runFolder, settings.stockAlarmQuantity),
            StockAlarmReportPath(runFolder), QStringLiteral("库存报警附件.htm"));
    }
    QString billResult;
    if (IsTrueText(settings.mailAttachBills)) {
        // Only the Written status counts; any other status attaches nothing and gives "假".
        const bool written
            = BuildTodaysBillReport(connection, runFolder).status == BillReportStatus::Written;
        billResult
            = Attach(client, written, BillReportPath(runFolder), QStringLiteral("账单附件.htm"));
    }

    // The body takes a fresh moment, which can differ from the moment that made the report due.
    const QString body = OwnerReportBody(CurrentDateTime(), stockResult, billResult);
    const QString error
        = client.Send(settings.mailSubject, body, settings.ownerMailAddress, settings.mailAccount);
    // Send returns the empty text on success and an error text otherwise.
    if (!error.isEmpty()) {
        qCWarning(lcOffice) << "owner report: not sent:" << error;
        return OwnerReportOutcome::SendFailed;
    }
    return OwnerReportOutcome::Sent;
}
