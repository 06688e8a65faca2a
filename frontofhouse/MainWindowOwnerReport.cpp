#include "frontofhouse/MainWindow.h"

#include "data/Configuration.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "office/OwnerReport.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

void MainWindow::OwnerReportTimerTick()
{
    const QDateTime now = CurrentDateTime();
    mailSendTimeCopy = currentSettings.mailSendTime;
    if (!IsOwnerReportDue(currentSettings, now))
        return;
    // A tick while an earlier one still waits on its message, or a second tick in the same
    // second, sends nothing.
    ReentryGuard guard(ownerReportRunning);
    if (!guard)
        return;
    const QDateTime second(now.date(),
                           QTime(now.time().hour(), now.time().minute(), now.time().second()));
    if (second == lastOwnerReportSecond)
        return;
    lastOwnerReportSecond = second;
    if (!IsOnline()) {
        ShowMessage(QStringLiteral("连接互联网失败"), 0, {}, this);
        return;
    }
    SendOwnerReport(true);
}

void MainWindow::SendOwnerReport(bool reportConnectionFailure)
{
    // The reports read through the general connection; one that was closed is opened again.
    if (!sharedDatabase.数据库连接1.IsOpen())
        ConnectSharedDatabase();
    switch (::SendOwnerReport(currentSettings, sharedDatabase.数据库连接1, runFolder)) {
    case OwnerReportOutcome::ConnectFailed:
        if (reportConnectionFailure)
            ShowMessage(QStringLiteral("连接邮件服务器失败"), MessageStyle::Information, {}, this);
        return;
    case OwnerReportOutcome::Sent:
        ShowMessage(QStringLiteral("上报数据发送完毕"), MessageStyle::Information, {}, this);
        return;
    case OwnerReportOutcome::SendFailed:
        ShowMessage(QStringLiteral("上报数据发送失败可能是网络原因"), MessageStyle::Information, {},
                    this);
        return;
    }
}
