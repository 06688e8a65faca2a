/*
 * Ends the program through one of two paths: the menu exit asks once, while a close request asks,
 * may send today's bill to the owner and waits for it, then closes the main connection.
 */
#include "frontofhouse/MainWindow.h"

#include "data/Booleans.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"

void MainWindow::ConfirmExit()
{
    const int answer
        = ShowMessage(QStringLiteral("你确实要退出程序吗？"),
                      MessageStyle::Warning + MessageStyle::OkCancel, QStringLiteral("警告"), this);
    if (answer == MessageAnswer::Ok)
        EndProgram();
}

bool MainWindow::MainWindowCloseRequested()
{
    const int answer
        = ShowMessage(QStringLiteral("在退出程序前是否真的要退出？"),
                      MessageStyle::Question + MessageStyle::YesNo, QStringLiteral("退出"), this);
    if (answer != MessageAnswer::Yes)
        return false;
    // The mail question is asked only when mail is enabled in the settings.
    if (IsTrueText(currentSettings.mailEnabled)) {
        const int send = ShowMessage(
            QStringLiteral("是否给老板发送今日账单？点击是发送！点击否退出！"),
            MessageStyle::Warning + MessageStyle::YesNo, QStringLiteral("警告："), this);
        // Offline or a refused connection ends without a word; the end waits for the send.
        if (send == MessageAnswer::Yes && IsOnline())
            SendOwnerReportAndWait();
    }
    // Closed after any send has ended.
    sharedDatabase.数据库连接1.Close();
    EndProgram();
    // Returns false even here, so the close event is ignored and ending is left to EndProgram.
    return false;
}
