/*
 * Copies a database file into an owner-only back-up folder. The source is opened as a regular file
 * and copied into a temporary file in the resolved folder, which is flushed and closed before it
 * is renamed, without replacing anything, to a name built from the given moment. Every failure
 * goes through Failed, which fills in the fault and text and logs them. Once the temporary file
 * exists, every failure path unlinks it, so no partial file is left.
 */
#include "office/Backup.h"

#include "office/OfficeLog.h"

#include "data/Configuration.h"
#include "data/DateTimeText.h"
#include "platform/Clock.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

// More back-ups than this within one second point at something else going wrong.
constexpr int maxSameSecondBackups = 100;

// A fault of None is reported as Other, so a failed result never says None.
BackupResult Failed(BackupResult result, const FileError &error)
{
    result.fault = error.fault == FileFault::None ? FileFault::Other : error.fault;
    result.error = error.text;
    qCWarning(lcOffice) << "back-up failed:" << result.error;
    return result;
}

} // namespace

QString BackupFolderPath()
{
    return RunFolderPath(QStringLiteral("Table"));
}

BackupResult BackupDatabaseFile()
{
    return BackupFileInto(DatabaseFilePath(), BackupFolderPath(), CurrentDateTime());
}

BackupResult BackupFileInto(const QString &databaseFile, const QString &folder,
                            const QDateTime &moment, const std::stop_token &stop)
{
    BackupResult result;
    FileError error;
    QString realFolder;
    if (!PrepareOwnerOnlyFolder(folder, realFolder, error))
        return Failed(result, error);
    qint64 size = 0;
    bool notRegular = false;
    FileDescriptor source = OpenRegularFile(databaseFile, size, notRegular, error);
    if (!source.IsOpen())
        return Failed(result, error);

    QString temporary;
    FileDescriptor copy = CreateTemporaryFile(realFolder, temporary, error);
    if (!copy.IsOpen())
        return Failed(result, error);
    qint64 copied = 0;
    // If the copy or the flush fails, the temporary file is removed before returning.
    if (!CopyBytes(source.Get(), copy.Get(), -1, copied, stop, temporary, error)
        || !FlushAndClose(copy, temporary, error)) {
        ::unlink(QFile::encodeName(temporary).constData());
        return Failed(result, error);
    }

    // The name is taken once, from the moment given; the first free number wins.
    const QString stem = DateTimeText(moment);
    for (int number = 1; number <= maxSameSecondBackups; ++number) {
        QString name = stem;
        if (number > 1)
            name += QLatin1Char('-') + QString::number(number);
        name += QStringLiteral(".bak");
        // A rename that fails with EEXIST means the name is taken, so the next number is tried:
        // the second back-up at 12:00:05 gets the stem with "-2" before ".bak".
        if (RenameWithoutReplacing(temporary, realFolder + QLatin1Char('/') + name)) {
            SyncFolder(realFolder);
            result.succeeded = true;
            // The path given back uses the folder as passed in, not the resolved realFolder.
            result.filePath = folder + QLatin1Char('/') + name;
            return result;
        }
        // errno is read straight after the failed rename, before any other call can change it.
        if (errno != EEXIST) {
            error.FromErrno(errno, QStringLiteral("cannot name the back-up"), name);
            ::unlink(QFile::encodeName(temporary).constData());
            return Failed(result, error);
        }
    }
    ::unlink(QFile::encodeName(temporary).constData());
    error.Set(FileFault::Other, QStringLiteral("too many back-ups within one second"));
    return Failed(result, error);
}
