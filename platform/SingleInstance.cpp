#include "platform/SingleInstance.h"

#include "platform/ProgramExit.h"
#include "platform/WindowUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <map>
#include <memory>

namespace {

QString &GuardFolder()
{
    static QString folder;
    return folder;
}

// The guards this process holds; kept until the process ends.
std::map<QString, std::unique_ptr<QLockFile>> &HeldGuards()
{
    static std::map<QString, std::unique_ptr<QLockFile>> guards;
    return guards;
}

QString GuardPath(const QString &eventName)
{
    // The event name becomes a file name: nothing in it may point elsewhere.
    QString fileName;
    for (const QChar c : eventName)
        fileName += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : QChar(u'_');
    const QString folder = GuardFolder().isEmpty() ? QDir::tempPath() : GuardFolder();
    return QDir(folder).filePath(fileName + QStringLiteral(".lock"));
}

std::unique_ptr<QLockFile> TryTakeGuard(const QString &eventName, bool &heldByOther)
{
    auto lock = std::make_unique<QLockFile>(GuardPath(eventName));
    // A running holder never goes stale by age; a dead one is recognised by its process id
    // (and the lock's file lock dies with the process).
    lock->setStaleLockTime(0);
    heldByOther = false;
    if (lock->tryLock(0))
        return lock;
    heldByOther = lock->error() == QLockFile::LockFailedError;
    return nullptr;
}

void RaiseOtherInstance(const QString &titlePart, const QString &className)
{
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
    if (HeldGuards().count(eventName))
        return;
    bool heldByOther = false;
    if (auto lock = TryTakeGuard(eventName, heldByOther)) {
        HeldGuards()[eventName] = std::move(lock);
        return;
    }
    // A guard that cannot be made (no writable folder) lets the instance run unguarded.
    if (!heldByOther)
        return;

    if (messageMode) {
        ShowOwnedMessageBox(messageText.isEmpty() ? QStringLiteral("对不起,该进程已打开!")
                                                  : messageText,
                            16, QStringLiteral("友情提醒"));
    } else {
        RaiseOtherInstance(titlePart, className);
    }
    EndProgram();
}

bool IsAnotherInstanceRunning(const QString &eventName)
{
    if (HeldGuards().count(eventName))
        return false;
    bool heldByOther = false;
    auto lock = TryTakeGuard(eventName, heldByOther);
    return heldByOther; // a lock taken here is released again when `lock` goes
}

void SetSingleInstanceFolder(const QString &folder)
{
    GuardFolder() = folder;
}
