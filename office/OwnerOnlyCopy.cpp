/*
 * POSIX file work for the back-ups and the restore. Each step reports into a FileError, whose
 * fault class picks the message the owner sees and whose text goes to the log. FileDescriptor owns
 * one descriptor and closes it on every return, so the functions hand results out by move, and a
 * failure returns an empty one. The pieces fit together in this order: PrepareOwnerOnlyFolder, a
 * source from OpenRegularFile, a target from CreateTemporaryFile or CreateOwnerOnlyFile, CopyBytes
 * between their descriptors, then FlushAndClose so the bytes reach the disk before any rename.
 */
#include "office/OwnerOnlyCopy.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write may take fewer bytes than asked, so this loops until count reaches 0. An interrupted
// call is retried, and any other error returns false with errno left for the caller's FromErrno. A
// count of 0 returns true without writing.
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

} // namespace

// Sorts errno into the four fault classes; any number not listed is Other, including EEXIST from
// an exclusive create. The text joins the operation, a space, the path, ": " and the system's
// message. For example, "cannot create" and "/d/f" give "cannot create /d/f: " followed by that
// message.
void FileError::FromErrno(int errorNumber, const QString &what, const QString &path)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        fault = FileFault::NoFolder;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        fault = FileFault::NoSpace;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        fault = FileFault::NoRight;
        break;
    default:
        fault = FileFault::Other;
        break;
    }
    text = what + QLatin1Char(' ') + path + QStringLiteral(": ")
        + QString::fromLocal8Bit(std::strerror(errorNumber));
}

FileDescriptor::~FileDescriptor()
{
    if (fd >= 0)
        ::close(fd);
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // Moving into itself must not close the descriptor it would keep.
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

// The member is cleared before close, so the destructor never closes the same number again, even
// when this close reports an error. With nothing open it returns true.
bool FileDescriptor::Close()
{
    const int closing = fd;
    fd = -1;
    return closing < 0 || ::close(closing) == 0;
}

FileDescriptor OpenRegularFile(const QString &path, qint64 &size, bool &notRegular,
                               FileError &error)
{
    notRegular = false;
    const QByteArray name = QFile::encodeName(path);
    struct stat before
    {
    };
    // stat follows a link, so a link to a regular file passes. Errors from the look or the open
    // are reported as Other whatever errno says; only the text carries errno's meaning.
    if (::stat(name.constData(), &before) != 0) {
        error.FromErrno(errno, QStringLiteral("cannot open"), path);
        error.fault = FileFault::Other;
        return {};
    }
    if (!S_ISREG(before.st_mode)) {
        notRegular = true;
        error.Set(FileFault::Other, QStringLiteral("not a regular file: ") + path);
        return {};
    }
    // Without waiting: the path may have been replaced by a FIFO since the look.
    FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        error.FromErrno(errno, QStringLiteral("cannot open"), path);
        error.fault = FileFault::Other;
        return {};
    }
    struct stat opened
    {
    };
    // The device and inode must match the earlier look. If the path was swapped for another file
    // between stat and open, the result is refused as not regular.
    if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)
        || opened.st_dev != before.st_dev || opened.st_ino != before.st_ino) {
        notRegular = true;
        error.Set(FileFault::Other, QStringLiteral("not a regular file: ") + path);
        return {};
    }
    // Clears O_NONBLOCK so that later reads from this regular file wait as usual. If F_GETFL
    // fails, the flags stay as they were.
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    // The size comes from the opened descriptor, not from the earlier look at the path.
    size = qint64(opened.st_size);
    return file;
}

FileDescriptor CreateOwnerOnlyFile(const QString &path, FileError &error)
{
    // O_EXCL makes an existing name fail with EEXIST (fault Other), and together with O_NOFOLLOW a
    // link at the name fails too, so nothing is ever opened through it.
    FileDescriptor file(::open(QFile::encodeName(path).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               S_IRUSR | S_IWUSR));
    if (!file.IsOpen()) {
        error.FromErrno(errno, QStringLiteral("cannot create"), path);
        return {};
    }
    // The umask may only take rights away, but a stricter one must not leave the owner out.
    if (::fchmod(file.Get(), S_IRUSR | S_IWUSR) != 0) {
        // The half-made file is removed by its path; the descriptor is closed by its destructor on
        // return.
        error.FromErrno(errno, QStringLiteral("cannot restrict"), path);
        ::unlink(QFile::encodeName(path).constData());
        return {};
    }
    return file;
}

FileDescriptor CreateTemporaryFile(const QString &folder, QString &path, FileError &error)
{
    // mkostemp replaces the XXXXXX in place, so the name buffer must be writable, and it holds the
    // chosen name afterwards. The leading dot keeps the name hidden.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.backup-XXXXXX"));
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.IsOpen()) {
        error.FromErrno(errno, QStringLiteral("cannot create a file in"), folder);
        return {};
    }
    path = QFile::decodeName(name);
    if (::fchmod(file.Get(), S_IRUSR | S_IWUSR) != 0) {
        error.FromErrno(errno, QStringLiteral("cannot restrict"), path);
        ::unlink(name.constData());
        return {};
    }
    return file;
}

bool CopyBytes(int from, int to, qint64 limit, qint64 &copied, const std::stop_token &stop,
               const QString &target, FileError &error)
{
    copied = 0;
    // 1 << 16 is 65536 bytes per read. With a limit of 100000, the reads ask for 65536 and then
    // 34464.
    static constexpr qint64 chunk = 1 << 16;
    QByteArray buffer(int(chunk), Qt::Uninitialized);
    // A limit of 0 copies nothing and returns true. A negative limit runs until end of file.
    while (limit < 0 || copied < limit) {
        // Checked before every read, so a stop takes effect after at most one more chunk.
        if (stop.stop_requested()) {
            error.Set(FileFault::Other, QStringLiteral("stopped while copying to ") + target);
            return false;
        }
        const qint64 wanted = limit < 0 ? chunk : std::min(chunk, limit - copied);
        const ssize_t count = ::read(from, buffer.data(), size_t(wanted));
        // The source ended, possibly before the limit. This still returns true, so a caller that
        // needs every byte must compare copied with what it expected.
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error.FromErrno(errno, QStringLiteral("cannot read the source of"), target);
            // Read errors are forced to Other; only write errors keep their fault class, such as
            // NoSpace.
            error.fault = FileFault::Other;
            return false;
        }
        if (!WriteAll(to, buffer.constData(), count)) {
            error.FromErrno(errno, QStringLiteral("cannot write"), target);
            return false;
        }
        copied += count;
    }
    return true;
}

bool FlushAndClose(FileDescriptor &file, const QString &path, FileError &error)
{
    // fsync comes before close so the data is on the disk before any rename. If fsync fails, the
    // file stays open until its destructor closes it.
    if (::fsync(file.Get()) != 0) {
        error.FromErrno(errno, QStringLiteral("cannot flush"), path);
        return false;
    }
    // A close can still report a write error, so its result counts as well.
    if (!file.Close()) {
        error.FromErrno(errno, QStringLiteral("cannot finish"), path);
        return false;
    }
    return true;
}

bool PrepareOwnerOnlyFolder(const QString &folder, QString &realFolder, FileError &error)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat state
    {
    };
    // lstat looks at the name itself, so a link is seen as a link rather than as its target.
    if (::lstat(name.constData(), &state) != 0) {
        if (errno != ENOENT) {
            error.FromErrno(errno, QStringLiteral("cannot look at the folder"), folder);
            return false;
        }
        // A missing parent (a run folder without Data, say) is made as well.
        const QString parent = QFileInfo(folder).absolutePath();
        // mkpath makes the parent with its default rights. Only the folder itself is made with
        // mode 0700.
        if (!QDir().mkpath(parent)) {
            error.Set(FileFault::NoFolder, QStringLiteral("cannot create the folder ") + parent);
            return false;
        }
        // EEXIST is tolerated in case the folder appeared between the look and the mkdir. The
        // second lstat below then decides what is there.
        if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) {
            error.FromErrno(errno, QStringLiteral("cannot create the folder"), folder);
            // For example, ENOENT already maps to NoFolder, while EEXIST or an unlisted errno
            // becomes NoFolder here instead of Other.
            if (error.fault == FileFault::Other)
                error.fault = FileFault::NoFolder;
            return false;
        }
        if (::lstat(name.constData(), &state) != 0) {
            error.FromErrno(errno, QStringLiteral("cannot look at the folder"), folder);
            return false;
        }
    }
    if (S_ISLNK(state.st_mode)) {
        // A link to a folder elsewhere, another disk say: only to one of this account's own.
        if (::stat(name.constData(), &state) != 0) {
            error.FromErrno(errno, QStringLiteral("the link leads nowhere:"), folder);
            error.fault = FileFault::NoFolder;
            return false;
        }
        if (!S_ISDIR(state.st_mode)) {
            error.Set(FileFault::NoFolder,
                      QStringLiteral("the link leads to no folder: ") + folder);
            return false;
        }
        // Compared with the effective user id, the one whose rights the process acts with.
        if (state.st_uid != ::geteuid()) {
            error.Set(FileFault::NoRight,
                      QStringLiteral("the link leads to another account's folder: ") + folder);
            return false;
        }
    }
    if (!S_ISDIR(state.st_mode)) {
        error.Set(FileFault::NoFolder, QStringLiteral("not a folder: ") + folder);
        return false;
    }
    // With a null buffer, realpath allocates the result, which std::free releases below.
    char *resolved = ::realpath(name.constData(), nullptr);
    if (!resolved) {
        error.FromErrno(errno, QStringLiteral("cannot resolve the folder"), folder);
        return false;
    }
    realFolder = QFile::decodeName(resolved);
    std::free(resolved);
    // Masking with 07777 also counts the set-id and sticky bits. A folder of mode 0755 gives 0755,
    // which differs from 0700, so chmod runs; a folder already at 0700 is left alone.
    if ((state.st_mode & 07777) != S_IRWXU
        && ::chmod(QFile::encodeName(realFolder).constData(), S_IRWXU) != 0) {
        error.FromErrno(errno, QStringLiteral("cannot restrict the folder"), folder);
        return false;
    }
    return true;
}
