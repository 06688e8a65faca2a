#include "frontofhouse/MainWindow.h"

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
