#include "frontofhouse/MainWindow.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "frontofhouse/FrontLog.h"
#include "office/OwnerReport.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <QEventLoop>
#include <QProgressDialog>

void MainWindow::OwnerReportTimerTick()
{
    const QDateTime now = CurrentDateTime();
    if (!IsOwnerReportDue(currentSettings, now))
        return;
    // A tick while a send runs or its message is open, or a second tick in the same second,
    // sends nothing.
    if (ownerReportRunning)
        return;
    const QDateTime second(now.date(),
                           QTime(now.time().hour(), now.time().minute(), now.time().second()));
    if (second == lastOwnerReportSecond)
        return;
    lastOwnerReportSecond = second;
    if (!IsOnline()) {
        ReentryGuard guard(ownerReportRunning);
        ShowMessage(QStringLiteral("连接互联网失败"), 0, {}, this);
        return;
    }
    SendOwnerReport(true);
}

void MainWindow::SendOwnerReport(bool reportConnectionFailure)
{
    if (ownerReportRunning)
        return;
    ownerReportRunning = true;
    // The work gets copies: the UI thread may reload the settings meanwhile.
    const Settings settings = currentSettings;
    const QString folder = runFolder;
    const QString databasePath = DatabaseFilePath();
    const QString databasePassword = configuration.databasePassword;
    BackgroundWork::Run(
        this,
        [settings, folder, databasePath, databasePassword](std::stop_token stop) {
            // The reports are read through a connection of the work's own; one that fails to
            // open leaves them unwritten, and the mail says so ("假").
            DatabaseConnection connection;
            if (!connection.Connect(databasePath, databasePassword))
                qCWarning(lcFront) << "owner report: the database cannot be opened for the reports";
            return ::SendOwnerReport(settings, connection, folder, std::move(stop));
        },
        [this, reportConnectionFailure](OwnerReportOutcome outcome) {
            ShowOwnerReportOutcome(outcome, reportConnectionFailure);
            ownerReportRunning = false;
            emit ownerReportEnded();
        });
}

void MainWindow::ShowOwnerReportOutcome(OwnerReportOutcome outcome, bool reportConnectionFailure)
{
    switch (outcome) {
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

void MainWindow::SendOwnerReportAndWait()
{
    // The windows stay painted and the timers run, but no key or click is taken until the send
    // has ended (not even Esc on the notice); a send already under way (from the timer) is
    // waited for, not doubled.
    QProgressDialog sending(QStringLiteral("正在给老板发送今日账单，请稍候……"), QString(), 0, 0,
                            this);
    sending.setObjectName(QStringLiteral("发送上报数据提示框"));
    sending.setWindowTitle(QStringLiteral("提示"));
    sending.setWindowModality(Qt::ApplicationModal);
    sending.setMinimumDuration(0);
    sending.setCancelButton(nullptr);
    sending.setWindowFlag(Qt::WindowCloseButtonHint, false);
    QEventLoop waiting;
    connect(this, &MainWindow::ownerReportEnded, &waiting, &QEventLoop::quit);
    SendOwnerReport(false);
    sending.show();
    if (ownerReportRunning)
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
}
