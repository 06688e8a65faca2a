#include "platform/SingleInstance.h"

#include "data/Configuration.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <map>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString &ChosenFolder()
{
    static QString folder;
    return folder;
}

// The lock descriptors this process holds; kept open until the process ends.
std::map<QString, int> &HeldGuards()
{
    static std::map<QString, int> guards;
    return guards;
}

// XDG_RUNTIME_DIR when it is a folder of this account that nobody else may enter.
QString PrivateRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    if (!folder.startsWith('/'))
        return {};
    struct stat status = {};
    if (::stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(folder);
}

QString GuardPath(const QString &eventName)
{
    const QString folder = SingleInstanceFolder();
    if (folder.isEmpty())
        return {};
    // The event name becomes a file name: nothing in it may point elsewhere.
    QString fileName;
    for (const QChar c : eventName)
        fileName += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : QChar(u'_');
    return QDir(folder).filePath(fileName + QStringLiteral(".lock"));
}

enum class GuardState { Taken, HeldByOther, Unavailable };

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Something at the path that is no regular file of this account.
bool IsForeign(const QByteArray &path)
{
    struct stat status = {};
    return ::lstat(path.constData(), &status) == 0
        && (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid());
}

// Opens the lock file as a file of this account. What stands in its place and is no file of
// this account (planted by another account, or a link) is removed once: the folder is ours.
int OpenGuardFile(const QByteArray &path)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        QString problem;
        if (fd < 0) {
            problem = SystemError(errno);
        } else {
            struct stat status = {};
            if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                && status.st_uid == ::geteuid())
                return fd;
            ::close(fd);
            problem = QStringLiteral("the file there is not this account's");
        }
        if (attempt > 0 || !IsForeign(path) || ::unlink(path.constData()) != 0) {
            qCWarning(lcPlatform) << "single-instance lock" << QFile::decodeName(path)
                                  << "cannot be made:" << problem;
            return -1;
        }
    }
    return -1;
}

GuardState TryTakeGuard(const QString &eventName, int &fd)
{
    fd = -1;
    const QString path = GuardPath(eventName);
    if (path.isEmpty())
        return GuardState::Unavailable;
    const QByteArray nativePath = QFile::encodeName(path);
    const int opened = OpenGuardFile(nativePath);
    if (opened < 0)
        return GuardState::Unavailable;
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(opened);
        if (error == EWOULDBLOCK)
            return GuardState::HeldByOther;
        qCWarning(lcPlatform) << "single-instance lock" << path
                              << "cannot be taken:" << SystemError(error);
        return GuardState::Unavailable;
    }
    // The holder's process id, for a person who looks; the lock itself is what counts.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(opened, 0) != 0 || ::write(opened, pid.constData(), size_t(pid.size())) < 0)
        qCWarning(lcPlatform) << "single-instance lock" << path
                              << "cannot name its holder:" << SystemError(errno);
    fd = opened;
    return GuardState::Taken;
}

} // namespace

bool TakeSingleInstanceGuard(const QString &eventName)
{
    if (HeldGuards().count(eventName))
        return true;
    int fd = -1;
    const GuardState state = TryTakeGuard(eventName, fd);
    if (state == GuardState::Taken)
        HeldGuards()[eventName] = fd;
    // A guard that cannot be made (no writable folder) lets the instance run unguarded.
    return state != GuardState::HeldByOther;
}

bool HoldsSingleInstanceGuard(const QString &eventName)
{
    return HeldGuards().count(eventName) > 0;
}

bool IsAnotherInstanceRunning(const QString &eventName)
{
    if (HeldGuards().count(eventName))
        return false;
    int fd = -1;
    const GuardState state = TryTakeGuard(eventName, fd);
    if (fd >= 0)
        ::close(fd); // releases the lock taken just now
    return state == GuardState::HeldByOther;
}

QString SingleInstanceFolder()
{
    if (!ChosenFolder().isEmpty())
        return ChosenFolder();
    const QString runtime = PrivateRuntimeFolder();
    return runtime.isEmpty() ? runFolder : runtime;
}

void SetSingleInstanceFolder(const QString &folder)
{
    ChosenFolder() = folder;
}
