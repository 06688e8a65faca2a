/*
 * Lets only one instance run: when another process holds the guard, it shows a message or brings
 * the running instance's window forward, then ends the program.
 */
#include "platform/SingleInstanceWindows.h"

#include "platform/ProgramExit.h"
#include "platform/SingleInstance.h"
#include "platform/WindowUtils.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

void RaiseOtherInstance(const QString &titlePart, const QString &className)
{
    // A window of 0 means none was found; each lookup is tried in turn, and nothing is raised when
    // both fail.
    quint32 window = FindWindowByTitlePart(titlePart, className);
    if (window == 0)
        window
            = FindWindowByModuleName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (window != 0)
        ActivateWindow(window);
}

} // namespace

void EnsureSingleInstance(const QString &eventName, bool messageMode, const QString &messageText,
                          const QString &titlePart, const QString &className)
{
    if (TakeSingleInstanceGuard(eventName))
        return;
    if (messageMode) {
        ShowOwnedMessageBox(messageText.isEmpty() ? QStringLiteral("对不起,该进程已打开!")
                                                  : messageText,
                            16, QStringLiteral("友情提醒"));
    } else {
        RaiseOtherInstance(titlePart, className);
    }
    // Reached in both modes; with a test hook installed, EndProgram returns, and so does this
    // function.
    EndProgram();
}
