#include "frontofhouse/MainWindow.h"

#include "office/Backup.h"
#include "office/Restore.h"

#include "data/SharedDatabase.h"
#include "platform/DatabaseUnits.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"

// The back-up and restore items of the menu 系统设置: questions and messages here, the file
// work in office/.

void MainWindow::BackupDatabase()
{
    if (ShowMessage(QStringLiteral("你确实要备份库吗？"),
                    MessageStyle::Warning + MessageStyle::OkCancel, QStringLiteral("警告"), this)
        != MessageAnswer::Ok)
        return;
    // A failed copy shows nothing; its reason is logged.
    if (BackupDatabaseFile().succeeded)
        ShowMessage(QStringLiteral("备份数据库完成！文件存放在Table目录下"), 0, {}, this);
}

void MainWindow::RestoreDatabase()
{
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
    sharedDatabase.记录集1.Close();
    sharedDatabase.会员记录集.Close();
    sharedDatabase.数据库连接1.Close();
    sharedDatabase.结算数据库连接.Close();
    sharedDatabase.会员数据库连接.Close();
    // The restore also closes the sign-in window's handle on the file for real.
    const RestoreResult result = RestoreDatabaseFile(chosen);

    switch (result.outcome) {
    case RestoreOutcome::Restored:
        ShowMessage(QStringLiteral("数据库恢复成功！程序将关闭，请重新启动程序！"), 0, {}, this);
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
    OpenDatabaseConnections();
    if (monitorWasActive)
        监视时钟.start();
    if (ownerReportWasActive)
        老板发邮件时钟.start();
}
