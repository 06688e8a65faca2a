#include "frontofhouse/MainWindow.h"

#include "office/Backup.h"
#include "office/Restore.h"

#include "data/Configuration.h"
#include "data/SharedDatabase.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/SharedDatabaseWindows.h"

#include <QProgressDialog>

// The back-up and restore items of the menu 系统设置: questions and messages here, the file
// work in office/.

namespace {

QString BackupFailureText(FileFault fault)
{
    switch (fault) {
    case FileFault::NoFolder:
        return QStringLiteral("备份数据库失败：Table目录不存在，也无法创建！");
    case FileFault::NoSpace:
        return QStringLiteral("备份数据库失败：磁盘空间不足！");
    case FileFault::NoRight:
        return QStringLiteral("备份数据库失败：没有写入Table目录的权限！");
    case FileFault::None:
    case FileFault::Other:
        break;
    }
    return QStringLiteral("备份数据库失败！");
}

} // namespace

void MainWindow::BeginFileWork(const QString &text, const QString &title)
{
    fileWorkRunning = true;
    fileWorkProgress = new QProgressDialog(text, QString(), 0, 0, this);
    fileWorkProgress->setWindowModality(Qt::ApplicationModal);
    fileWorkProgress->setMinimumDuration(0);
    fileWorkProgress->setCancelButton(nullptr);
    fileWorkProgress->setWindowTitle(title);
    fileWorkProgress->show();
}

void MainWindow::EndFileWork()
{
    fileWorkRunning = false;
    if (fileWorkProgress) {
        fileWorkProgress->hide();
        fileWorkProgress->deleteLater();
        fileWorkProgress = nullptr;
    }
}

std::function<void()> MainWindow::PauseDatabaseTimers()
{
    const bool monitorWasActive = 监视时钟.isActive();
    const bool ownerReportWasActive = 老板发邮件时钟.isActive();
    监视时钟.stop();
    老板发邮件时钟.stop();
    return [this, monitorWasActive, ownerReportWasActive] {
        if (monitorWasActive)
            监视时钟.start();
        if (ownerReportWasActive)
            老板发邮件时钟.start();
    };
}

void MainWindow::BackupDatabase()
{
    // One file work at a time: a restore or an earlier back-up may still run.
    if (fileWorkRunning)
        return;
    if (ShowMessage(QStringLiteral("你确实要备份库吗？"),
                    MessageStyle::Warning + MessageStyle::OkCancel, QStringLiteral("警告"), this)
        != MessageAnswer::Ok)
        return;

    // The copy may take long for a large file: off the UI thread, on file handles of its own
    // (the units stay open). Nothing writes the file meanwhile, so that the copy holds one state
    // of it: the timers that write it are paused and the busy dialog keeps the cashier out.
    const std::function<void()> resumeTimers = PauseDatabaseTimers();
    BeginFileWork(QStringLiteral("正在备份数据库，请稍候……"), QStringLiteral("备份数据库"));
    BackgroundWork::Run(
        this,
        [databaseFile = DatabaseFilePath(), folder = BackupFolderPath(),
         moment = CurrentDateTime()](std::stop_token stop) {
            return BackupFileInto(databaseFile, folder, moment, stop);
        },
        [this, resumeTimers](const BackupResult &result) {
            EndFileWork();
            resumeTimers();
            if (result.succeeded)
                ShowMessage(QStringLiteral("备份数据库完成！文件存放在Table目录下"), 0, {}, this);
            else
                ShowMessage(BackupFailureText(result.fault), MessageStyle::Error, {}, this);
        });
}

void MainWindow::RestoreDatabase()
{
    // One file work at a time: a back-up or the first restore's copy and check may still run.
    if (fileWorkRunning)
        return;
    if (ShowMessage(QStringLiteral("你确实要恢复数据库吗？建议你恢复前先备份一下！"),
                    MessageStyle::Warning + MessageStyle::OkCancel, QStringLiteral("警告"), this)
        != MessageAnswer::Ok)
        return;

    // Nothing may reach the file while it is replaced: the floor refresh and the owner mail
    // would open it again.
    const std::function<void()> resumeTimers = PauseDatabaseTimers();

    const QString chosen = AskOpenFileName(this, {}, {}, BackupFolderPath() + QLatin1Char('/'));
    sharedDatabase.数据库连接1.Close();
    sharedDatabase.结算数据库连接.Close();
    sharedDatabase.会员数据库连接.Close();
    const RestorePlan plan = CurrentRestorePlan();
    // Also the sign-in window's handle on the file, for real.
    if (!chosen.isEmpty())
        DatabaseConnection::ClosePhysicalFile(plan.liveFile);

    const auto finish = [this, resumeTimers](const RestoreResult &result) {
        EndFileWork();
        switch (result.outcome) {
        case RestoreOutcome::Restored:
            ShowMessage(QStringLiteral("数据库恢复成功！程序将关闭，请重新启动程序！"), 0, {},
                        this);
            EndProgram();
            return;
        case RestoreOutcome::NotADatabase:
            ShowMessage(QStringLiteral("所选文件不是本系统的数据库，或者它的数据库密码不同，"
                                       "数据库没有恢复！"),
                        MessageStyle::Warning, QStringLiteral("警告"), this);
            break;
        case RestoreOutcome::Failed:
            ShowMessage(QStringLiteral("数据库恢复失败，数据库没有改变！"), MessageStyle::Error, {},
                        this);
            break;
        case RestoreOutcome::NoFileChosen:
            break;
        }
        ConnectSharedDatabaseOrTell();
        resumeTimers();
    };
    if (chosen.isEmpty()) {
        finish(RestoreFile(chosen, plan));
        return;
    }

    // The copy and its check may take long for a large file: off the UI thread, with the
    // program kept painted and closed to input meanwhile: every unit on the file is closed.
    BeginFileWork(QStringLiteral("正在检查并恢复数据库，请稍候……"), QStringLiteral("恢复数据库"));
    BackgroundWork::Run(
        this, [chosen, plan](std::stop_token stop) { return RestoreFile(chosen, plan, stop); },
        finish);
}
