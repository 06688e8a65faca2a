#include "office/Restore.h"

#include "office/Backup.h"
#include "office/OfficeLog.h"
#include "office/OwnerOnlyCopy.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QStringList &RequiredTables()
{
    static const QStringList tables = {
        QStringLiteral("登陆表"), QStringLiteral("设置"),     QStringLiteral("桌台"),
        QStringLiteral("账单"),   QStringLiteral("酒水账单"), QStringLiteral("商品"),
        QStringLiteral("会员"),   QStringLiteral("奖品"),     QStringLiteral("兑奖记录"),
    };
    return tables;
}

// Files SQLite keeps beside a database; left over from another file they would be applied to
// the new one.
void RemoveCompanionFiles(const QString &databaseFile)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(databaseFile + QLatin1String(suffix));
}

bool CheckOpenDatabase(DatabaseConnection &connection, QString &error)
{
    Recordset query;
    query.Bind(&connection);
    if (!query.Open(QStringLiteral("PRAGMA quick_check"))) {
        error = query.LastError();
        return false;
    }
    const QString verdict
        = query.EndOfData() ? QString() : query.ReadText(query.ColumnNames().value(0));
    if (verdict != QStringLiteral("ok")) {
        error = QStringLiteral("the quick check found damage: ") + verdict;
        return false;
    }
    if (!query.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        error = query.LastError();
        return false;
    }
    QStringList present;
    for (; !query.EndOfData(); query.Next())
        present << query.ReadText(QStringLiteral("name"));
    for (const QString &table : RequiredTables()) {
        if (!present.contains(table)) {
            error = QStringLiteral("the table ") + table + QStringLiteral(" is missing");
            return false;
        }
    }
    if (!query.Open(QStringLiteral("SELECT count(*) AS n FROM 设置 WHERE 编号 = 1"))
        || query.ReadWhole(QStringLiteral("n")) < 1) {
        error = QStringLiteral("the settings row is missing");
        return false;
    }
    return true;
}

} // namespace

bool IsRestorableDatabase(const QString &filePath, const QString &password, QString &error)
{
    bool usable = false;
    {
        DatabaseConnection connection;
        if (!connection.Connect(filePath, password))
            error = connection.LastError();
        else
            usable = CheckOpenDatabase(connection, error);
        connection.Close();
    }
    DatabaseConnection::ClosePhysicalFile(filePath);
    return usable;
}

RestoreResult RestoreDatabaseFile(const QString &chosenFile)
{
    RestoreResult result;
    if (chosenFile.isEmpty()) {
        result.outcome = RestoreOutcome::NoFileChosen;
        return result;
    }
    const QString live = DatabaseFilePath();
    DatabaseConnection::ClosePhysicalFile(live);

    // The check reads the very bytes that are put in place, in the live file's folder so
    // that the final rename is one step of the file system.
    const QString staging = live + QStringLiteral(".restoring");
    QFile::remove(staging);
    RemoveCompanionFiles(staging);
    if (!QDir().mkpath(QFileInfo(live).absolutePath())) {
        result.error = QStringLiteral("cannot create the folder of the database file");
        qCWarning(lcOffice) << "restore failed:" << result.error;
        return result;
    }
    const CopyOutcome copied = CopyToNewOwnerOnlyFile(chosenFile, staging, result.error);
    if (copied != CopyOutcome::Copied) {
        if (copied == CopyOutcome::TargetExists)
            result.error = QStringLiteral("the staging file cannot be replaced");
        qCWarning(lcOffice) << "restore failed:" << result.error;
        return result;
    }
    const auto discardStaging = [&staging] {
        QFile::remove(staging);
        RemoveCompanionFiles(staging);
    };
    if (!IsRestorableDatabase(staging, configuration.databasePassword, result.error)) {
        discardStaging();
        result.outcome = RestoreOutcome::NotADatabase;
        qCWarning(lcOffice) << "restore refused:" << chosenFile << result.error;
        return result;
    }
    RemoveCompanionFiles(staging);

    if (QFileInfo::exists(live)) {
        const BackupResult safety = BackupDatabaseFile();
        if (!safety.succeeded) {
            discardStaging();
            result.error = QStringLiteral("the live file could not be kept: ") + safety.error;
            qCWarning(lcOffice) << "restore failed:" << result.error;
            return result;
        }
        result.safetyBackup = safety.filePath;
    }
    RemoveCompanionFiles(live);
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(live).constData())
        != 0) {
        result.error = QStringLiteral("cannot replace the database file: ")
            + QString::fromLocal8Bit(std::strerror(errno));
        discardStaging();
        qCWarning(lcOffice) << "restore failed:" << result.error;
        return result;
    }
    SyncFolder(QFileInfo(live).absolutePath());
    result.outcome = RestoreOutcome::Restored;
    return result;
}
