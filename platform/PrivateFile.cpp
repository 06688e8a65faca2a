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

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool WritePrivateFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // mkostemp makes a new file of a fresh name, exclusively: nothing planted beside the file can
    // be followed or reused, and two writers of the same file never share a temporary.
    QByteArray temporary = target + ".new.XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcPlatform) << "file" << path << "cannot be written:" << SystemError();
        return false;
    }
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const QString error = written ? QString() : SystemError();
    ::close(fd);
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        qCWarning(lcPlatform) << "file" << path
                              << "cannot be written:" << (written ? SystemError() : error);
        ::unlink(temporary.constData());
        return false;
    }
    SyncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool MakeOwnerOnly(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(native.constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISLNK(status.st_mode))
        return true;
    const mode_t wanted = S_ISDIR(status.st_mode) ? 0700 : 0600;
    if ((status.st_mode & 07777) == wanted)
        return true;
    // Rights are only taken away, never given.
    if (::chmod(native.constData(), (status.st_mode & wanted)) == 0)
        return true;
    qCWarning(lcPlatform) << path << "cannot be made private:" << SystemError();
    return false;
}
