#include "office/OwnerOnlyCopy.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(const QString &what, const QString &path)
{
    return what + QStringLiteral(" ") + path + QStringLiteral(": ")
        + QString::fromLocal8Bit(std::strerror(errno));
}

// Closes a descriptor on every path out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) { }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return fd; }
    // Closes now; false when the close reports a write error.
    bool Close()
    {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

bool WriteAll(int fd, const char *bytes, ssize_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, size_t(count));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

bool CopyBytes(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!WriteAll(to, buffer, count))
            return false;
    }
}

} // namespace

CopyOutcome CopyToNewOwnerOnlyFile(const QString &source, const QString &target, QString &error)
{
    const QByteArray sourceName = QFile::encodeName(source);
    const QByteArray targetName = QFile::encodeName(target);
    Descriptor from(::open(sourceName.constData(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0) {
        error = ErrnoText(QStringLiteral("cannot open"), source);
        return CopyOutcome::Failed;
    }
    struct stat sourceState
    {
    };
    if (::fstat(from.Get(), &sourceState) != 0 || !S_ISREG(sourceState.st_mode)) {
        error = QStringLiteral("not a regular file: ") + source;
        return CopyOutcome::Failed;
    }
    // O_EXCL with O_NOFOLLOW: an existing file or a planted link is never written through.
    Descriptor to(::open(targetName.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (to.Get() < 0) {
        if (errno == EEXIST)
            return CopyOutcome::TargetExists;
        error = ErrnoText(QStringLiteral("cannot create"), target);
        return CopyOutcome::Failed;
    }
    // The umask may only take rights away, but a stricter one must not leave the owner out.
    bool copied = ::fchmod(to.Get(), S_IRUSR | S_IWUSR) == 0;
    if (copied && !CopyBytes(from.Get(), to.Get()))
        copied = false;
    if (copied && ::fsync(to.Get()) != 0)
        copied = false;
    if (!copied)
        error = ErrnoText(QStringLiteral("cannot copy to"), target);
    if (!to.Close() && copied) {
        error = ErrnoText(QStringLiteral("cannot finish"), target);
        copied = false;
    }
    if (!copied) {
        ::unlink(targetName.constData());
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

bool MakeOwnerOnlyFolder(const QString &folder, QString &error)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        // A missing parent (a run folder without Data, say) is made as well.
        if (errno != ENOENT || !QDir().mkpath(folder)) {
            error = ErrnoText(QStringLiteral("cannot create the folder"), folder);
            return false;
        }
    }
    struct stat state
    {
    };
    if (::lstat(name.constData(), &state) != 0 || !S_ISDIR(state.st_mode)) {
        error = QStringLiteral("not a folder: ") + folder;
        return false;
    }
    if ((state.st_mode & 07777) != S_IRWXU && ::chmod(name.constData(), S_IRWXU) != 0) {
        error = ErrnoText(QStringLiteral("cannot restrict the folder"), folder);
        return false;
    }
    return true;
}

void SyncFolder(const QString &folder)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
