#pragma once

#include <QDateTime>
#include <QString>

#include <stop_token>

class DatabaseConnection;
struct Settings;

// The owner's e-mail report: the stock-alarm and bill reports of today as attachments of a
// mail to 老板邮箱, sent daily at the send time and on request at exit.

// The time of day as the send-time setting holds it: "08时05分09秒".
QString OwnerReportClockText(const QTime &time);

// Whether mail is enabled and the clock text of the moment equals the send time exactly.
bool IsOwnerReportDue(const Settings &settings, const QDateTime &now);

// "smtp." + the provider name + ".com"; the empty text when the name holds anything but
// letters, digits, hyphens and dots.
QString OwnerReportHost(const QString &providerName);

// The body: the moment, the greeting, then the results of the two attachments ("真" added,
// "假" refused or its report not written, empty when not requested).
QString OwnerReportBody(const QDateTime &now, const QString &stockResult,
                        const QString &billResult);

enum class OwnerReportOutcome {
    ConnectFailed, // the server could not be reached or refused the login; nothing sent
    Sent,
    SendFailed,
};

// How the reports go: HTML in GBK, as the report files are written.
inline constexpr char ownerReportAttachmentType[] = "text/html; charset=GBK";

// Connects, builds and attaches the reports that the settings ask for (only a report that
// was written is attached), and sends. The reports are read through the connection; the
// settings are a copy, so this runs off the UI thread. A stop asked through the token ends
// the connect or the send (as a failure).
OwnerReportOutcome SendOwnerReport(const Settings &settings, DatabaseConnection &connection,
                                   const QString &runFolder, std::stop_token stop = {});
