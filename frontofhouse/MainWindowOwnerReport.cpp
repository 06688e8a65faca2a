#include "frontofhouse/MainWindow.h"

#include "data/SharedDatabase.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"

bool MainWindow::MainWindowCloseRequested()
{
    const int answer
        = ShowMessage(QStringLiteral("在退出程序前是否真的要退出？"),
                      MessageStyle::Question + MessageStyle::YesNo, QStringLiteral("退出"), this);
    if (answer != MessageAnswer::Yes)
        return false;
    sharedDatabase.记录集1.Close();
    sharedDatabase.数据库连接1.Close();
    EndProgram();
    return false;
}

void MainWindow::OwnerReportTimerTick()
{
    // The owner's daily report is sent from here once the mail settings are in use.
}
