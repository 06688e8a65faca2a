#include "frontofhouse/MainWindow.h"

#include "office/Backup.h"
#include "office/Restore.h"

#include "data/SharedDatabase.h"
#include "platform/BackgroundWork.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"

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

void MainWindow::BackupDatabase()
{
    if (ShowMessage(QStringLiteral("你确实要备份库吗？"),
                    MessageStyle::Warning + MessageStyle::OkCancel, QStringLiteral("警告"), this)
        != MessageAnswer::Ok)
        return;
    const BackupResult result = BackupDatabaseFile();
    if (result.succeeded)
        ShowMessage(QStringLiteral("备份数据库完成！文件存放在Table目录下"), 0, {}, this);
    else
        ShowMessage(BackupFailureText(result.fault), MessageStyle::Error, {}, this);
}

void MainWindow::RestoreDatabase()
{
    // One restore at a time: the first one's copy and check may still run.
    if (restoreRunning)
        return;
    if (ShowMessage(QStringLiteral("你确实要恢复数据库吗？建议你恢复前先备份一下！"),
                    MessageStyle::Warning + MessageStyle::OkCancel, QStringLiteral("警告"), this)
        != MessageAnswer::Ok)
        return;

    // Nothing may reach the file while it is replaced: the floor refresh and the owner mail
    // would open it again.
    const bool monitorWasActive = 监视时钟.isActive();
    const bool ownerReportWasActive = 老板发邮件时钟.isActive();
    监视时钟.stop();
    老板发邮件时钟.stop();

    const QString chosen = AskOpenFileName(this, {}, {}, BackupFolderPath() + QLatin1Char('/'));
    sharedDatabase.数据库连接1.Close();
    sharedDatabase.结算数据库连接.Close();
    sharedDatabase.会员数据库连接.Close();
    const RestorePlan plan = CurrentRestorePlan();
    // Also the sign-in window's handle on the file, for real.
    if (!chosen.isEmpty())
        DatabaseConnection::ClosePhysicalFile(plan.liveFile);

    const auto finish
        = [this, monitorWasActive, ownerReportWasActive](const RestoreResult &result) {
              restoreRunning = false;
              if (restoreProgress) {
                  restoreProgress->hide();
                  restoreProgress->deleteLater();
                  restoreProgress = nullptr;
              }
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
                  ShowMessage(QStringLiteral("数据库恢复失败，数据库没有改变！"),
                              MessageStyle::Error, {}, this);
                  break;
              case RestoreOutcome::NoFileChosen:
                  break;
              }
              if (!ConnectSharedDatabase())
                  ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
              if (monitorWasActive)
                  监视时钟.start();
              if (ownerReportWasActive)
                  老板发邮件时钟.start();
          };
    if (chosen.isEmpty()) {
        finish(RestoreFile(chosen, plan));
        return;
    }

    // The copy and its check may take long for a large file: off the UI thread, with the
    // program kept painted and closed to input meanwhile: every unit on the file is closed.
    restoreRunning = true;
    restoreProgress = new QProgressDialog(QStringLiteral("正在检查并恢复数据库，请稍候……"),
                                          QString(), 0, 0, this);
    restoreProgress->setWindowModality(Qt::ApplicationModal);
    restoreProgress->setMinimumDuration(0);
    restoreProgress->setCancelButton(nullptr);
    restoreProgress->setWindowTitle(QStringLiteral("恢复数据库"));
    restoreProgress->show();
    BackgroundWork::Run(
        this, [chosen, plan](std::stop_token stop) { return RestoreFile(chosen, plan, stop); },
        finish);
}
