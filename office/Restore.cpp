#include "office/Restore.h"

#include "office/Backup.h"
#include "office/OfficeLog.h"
#include "office/OwnerOnlyCopy.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DatabaseFileCheck.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The first pages copied before the key is checked: page 1 is all the check reads, and a
// database's page is at most this long.
constexpr qint64 firstPagesBytes = 1 << 16;

// Files SQLite keeps beside a database; left over from another file they would be applied to
// the new one.
void RemoveCompanionFiles(const QString &databaseFile)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(databaseFile + QLatin1String(suffix));
}

RestoreResult Finish(RestoreResult result, RestoreOutcome outcome, const QString &error,
                     const QString &chosenFile = {})
{
    result.outcome = outcome;
    result.error = error;
    if (outcome == RestoreOutcome::NotADatabase)
        qCWarning(lcOffice) << "restore refused:" << chosenFile << error;
    else
        qCWarning(lcOffice) << "restore failed:" << error;
    return result;
}

} // namespace

RestorePlan CurrentRestorePlan()
{
    return {DatabaseFilePath(), BackupFolderPath(), configuration.databasePassword,
            CurrentDateTime()};
}

RestoreResult RestoreFile(const QString &chosenFile, const RestorePlan &plan,
                          const std::stop_token &stop)
{
    RestoreResult result;
    if (chosenFile.isEmpty()) {
        result.outcome = RestoreOutcome::NoFileChosen;
        return result;
    }
    FileError error;
    qint64 size = 0;
    bool notRegular = false;
    FileDescriptor source = OpenRegularFile(chosenFile, size, notRegular, error);
    if (!source.IsOpen())
        return Finish(result, notRegular ? RestoreOutcome::NotADatabase : RestoreOutcome::Failed,
                      error.text, chosenFile);
    // SQLite would take an empty file for an empty database.
    if (size == 0)
        return Finish(result, RestoreOutcome::NotADatabase, QStringLiteral("the file is empty"),
                      chosenFile);

    // The check reads the very bytes that are put in place, in the live file's folder so
    // that the final rename is one step of the file system.
    const QString live = plan.liveFile;
    const QString staging = live + QStringLiteral(".restoring");
    QFile::remove(staging);
    RemoveCompanionFiles(staging);
    if (!QDir().mkpath(QFileInfo(live).absolutePath()))
        return Finish(result, RestoreOutcome::Failed,
                      QStringLiteral("cannot create the folder of the database file"));
    FileDescriptor copy = CreateOwnerOnlyFile(staging, error);
    if (!copy.IsOpen())
        return Finish(result, RestoreOutcome::Failed, error.text);
    const auto discardStaging = [&staging] {
        QFile::remove(staging);
        RemoveCompanionFiles(staging);
    };

    // First pages: the rest is a hole of the source's length until the key is known good, so
    // that a large file of another kind is refused without being read or written.
    qint64 copied = 0;
    if (!CopyBytes(source.Get(), copy.Get(), firstPagesBytes, copied, stop, staging, error)
        || ::ftruncate(copy.Get(), size) != 0) {
        if (error.text.isEmpty())
            error.FromErrno(errno, QStringLiteral("cannot size"), staging);
        discardStaging();
        return Finish(result, RestoreOutcome::Failed, error.text);
    }
    QString checkError;
    if (!FirstPageOpensWithKey(staging, plan.password, checkError)) {
        discardStaging();
        return Finish(result, RestoreOutcome::NotADatabase, checkError, chosenFile);
    }

    qint64 rest = 0;
    if (!CopyBytes(source.Get(), copy.Get(), -1, rest, stop, staging, error)
        || ::ftruncate(copy.Get(), copied + rest) != 0 || !FlushAndClose(copy, staging, error)) {
        if (error.text.isEmpty())
            error.FromErrno(errno, QStringLiteral("cannot size"), staging);
        discardStaging();
        return Finish(result, RestoreOutcome::Failed, error.text);
    }
    source.Close();
    if (!IsWholeDatabaseOfThisVersion(staging, plan.password, checkError)) {
        discardStaging();
        return Finish(result, RestoreOutcome::NotADatabase, checkError, chosenFile);
    }
    RemoveCompanionFiles(staging);
    if (stop.stop_requested()) {
        discardStaging();
        return Finish(result, RestoreOutcome::Failed, QStringLiteral("stopped"));
    }

    if (QFileInfo::exists(live)) {
        const BackupResult safety = BackupFileInto(live, plan.backupFolder, plan.moment);
        if (!safety.succeeded) {
            discardStaging();
            return Finish(result, RestoreOutcome::Failed,
                          QStringLiteral("the live file could not be kept: ") + safety.error);
        }
        result.safetyBackup = safety.filePath;
    }
    RemoveCompanionFiles(live);
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(live).constData())
        != 0) {
        const QString reason = QStringLiteral("cannot replace the database file: ")
            + QString::fromLocal8Bit(std::strerror(errno));
        discardStaging();
        return Finish(result, RestoreOutcome::Failed, reason);
    }
    SyncFolder(QFileInfo(live).absolutePath());
    result.outcome = RestoreOutcome::Restored;
    return result;
}

RestoreResult RestoreDatabaseFile(const QString &chosenFile)
{
    const RestorePlan plan = CurrentRestorePlan();
    if (!chosenFile.isEmpty())
        DatabaseConnection::ClosePhysicalFile(plan.liveFile);
    return RestoreFile(chosenFile, plan);
}
