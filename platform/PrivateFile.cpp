/*
 * Writes files that only their owner can read and turns write errors into what the user is told.
 * WritePrivateFile keeps the first errno of its steps, which WriteFailureOf classes and
 * WriteFailureText turns into a message. MakeOwnerOnly narrows the mode of a file or folder
 * already on disk.
 */
#include "platform/PrivateFile.h"

#include "data/FileMoves.h"
#include "platform/PlatformLog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Loops until every byte is out, since write may take only part of the buffer; an interrupted call
// is retried, and on failure errno is left set for the caller to read.
bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO; // nothing written and no error: never wait for it again
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

WriteFailure WriteFailureOf(int error)
{
    switch (error) {
    case 0:
        return WriteFailure::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::NotWritable;
    default:
        return WriteFailure::Other;
    }
}

// A failure without a case of its own falls through to the general message after the switch.
QString WriteFailureText(WriteFailure failure, const QString &fileName)
{
    switch (failure) {
    case WriteFailure::None:
        return {};
    case WriteFailure::DiskFull:
        return QStringLiteral("磁盘空间不足，无法保存 %1").arg(fileName);
    case WriteFailure::NotWritable:
        return QStringLiteral("无法写入 %1，请检查文件夹权限").arg(fileName);
    case WriteFailure::Other:
        break;
    }
    return QStringLiteral("无法保存 %1").arg(fileName);
}

WriteResult WritePrivateFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // mkostemp makes a new file of a fresh name, exclusively: nothing planted beside the file can
    // be followed or reused, and two writers of the same file never share a temporary.
    QByteArray temporary = target + ".new.XXXXXX";
    // mkostemp fills in the six X in place, so temporary then holds the real name that the rename
    // and unlink below use.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    // error keeps the first failure only: each later step records errno, or runs at all, only
    // while it is still zero, so the log names the step that failed first.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
            error = errno;
        // A file system may report a failed write only at the close.
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
            error = errno;
        // Any failure, the rename's included, removes the temporary, so the target is either
        // replaced whole or left untouched.
        if (error != 0)
            ::unlink(temporary.constData());
    }
    if (error != 0) {
        qCWarning(lcPlatform) << "file" << path << "cannot be written:"
                              << QString::fromLocal8Bit(std::strerror(error));
        return {WriteFailureOf(error)};
    }
    // Reached only after a successful rename; then the folder that holds the new name is synced.
    SyncFolder(QFileInfo(path).absolutePath());
    return {};
}

bool MakeOwnerOnly(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status = {};
    // A missing path counts as done; any other lstat failure returns false.
    if (::lstat(native.constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISLNK(status.st_mode))
        return true;
    // Only owner bits survive the mask below: 0644 becomes 0600, a folder at 0755 becomes 0700,
    // and 0400 stays 0400 since nothing is added; setuid, setgid and sticky bits are dropped.
    const mode_t wanted = S_ISDIR(status.st_mode) ? 0700 : 0600;
    // The file type bits are masked off before comparing; a special bit on top of 0600 still
    // counts as a difference and is removed.
    if ((status.st_mode & 07777) == wanted)
        return true;
    // Rights are only taken away, never given.
    if (::chmod(native.constData(), (status.st_mode & wanted)) == 0)
        return true;
    qCWarning(lcPlatform) << path << "cannot be made private:" << SystemError();
    return false;
}
