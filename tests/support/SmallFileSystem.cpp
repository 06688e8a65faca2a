/*
 * Mounts a size-limited tmpfs over a folder and copies the folder's previous content onto it,
 * reading that content through a descriptor opened before mounting. Fill writes a filler file
 * until writes come up short, Free deletes it, and MakeReadOnly remounts read-only. Failures land
 * in why with the errno text, and the destructor detaches the mount.
 */
#include "SmallFileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char *fillerName = ".filler";

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Copies the tree below `from` into `to`, keeping the modes.
bool CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Keeps each entry's path relative to the source root, so /proc/self/fd/N/a/b lands at
        // folder/a/b.
        const QString target = to + u'/' + QDir(from).relativeFilePath(info.filePath());
        // Links are tested first because isDir follows them; each is recreated with the same
        // target rather than copied.
        if (info.isSymLink()) {
            if (!QFile::link(info.symLinkTarget(), target))
                return false;
        } else if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(info.filePath(), target)
                   || !QFile::setPermissions(target, info.permissions())) {
            return false;
        }
    }
    return true;
}

} // namespace

SmallFileSystem::SmallFileSystem(const QString &folder, int megabytes) : folder(folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // The folder's old content stays reachable through this descriptor once it is covered.
    const int old = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (old < 0) {
        why = QStringLiteral("cannot open %1: %2").arg(folder, SystemError());
        return;
    }
    // For example, 16 megabytes gives "size=16m,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0700";
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) != 0) {
        why = QStringLiteral("a small tmpfs cannot be mounted (this needs root): %1")
                  .arg(SystemError());
        ::close(old);
        return;
    }
    mounted = true;
    // /proc/self/fd/N resolves to the directory the descriptor opened, now hidden under the mount,
    // so the copy reads the covered content.
    if (!CopyTree(QStringLiteral("/proc/self/fd/%1").arg(old), folder))
        why = QStringLiteral("the folder's content was not copied onto the tmpfs");
    ::close(old);
}

SmallFileSystem::~SmallFileSystem()
{
    // MNT_DETACH unmounts lazily, so it succeeds even while files on the tmpfs are still open.
    if (mounted)
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

bool SmallFileSystem::Fill()
{
    QFile filler(folder + u'/' + QLatin1String(fillerName));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Whole pages first, then what a page leaves; the file system then has no byte left.
    for (const qsizetype chunk : {qsizetype(1) << 16, qsizetype(4096), qsizetype(1)}) {
        const QByteArray bytes(chunk, 'x');
        while (filler.write(bytes) == chunk) { }
    }
    // The flush result is discarded, and Fill returns true once the file has opened.
    return filler.flush(), true;
}

void SmallFileSystem::Free()
{
    QFile::remove(folder + u'/' + QLatin1String(fillerName));
}

bool SmallFileSystem::MakeReadOnly()
{
    // MS_REMOUNT changes the existing tmpfs in place, so its content stays.
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   nullptr)
        == 0;
}
