#include "office/Backup.h"

#include "office/OfficeLog.h"
#include "office/OwnerOnlyCopy.h"

#include "data/Configuration.h"
#include "data/DateTimeText.h"
#include "platform/Clock.h"

namespace {

// More back-ups than this within one second point at something else going wrong.
constexpr int maxSameSecondBackups = 100;

} // namespace

QString BackupFolderPath()
{
    return RunFolderPath(QStringLiteral("Table"));
}

BackupResult BackupDatabaseFile()
{
    BackupResult result;
    const QString folder = BackupFolderPath();
    if (!MakeOwnerOnlyFolder(folder, result.error)) {
        qCWarning(lcOffice) << "back-up failed:" << result.error;
        return result;
    }
    // The name is taken once, at the moment of the copy.
    const QString stem = folder + QLatin1Char('/') + DateTimeText(CurrentDateTime());
    for (int number = 1; number <= maxSameSecondBackups; ++number) {
        QString path = stem;
        if (number > 1)
            path += QLatin1Char('-') + QString::number(number);
        path += QStringLiteral(".bak");
        switch (CopyToNewOwnerOnlyFile(DatabaseFilePath(), path, result.error)) {
        case CopyOutcome::Copied:
            SyncFolder(folder);
            result.succeeded = true;
            result.filePath = path;
            return result;
        case CopyOutcome::TargetExists:
            continue;
        case CopyOutcome::Failed:
            qCWarning(lcOffice) << "back-up failed:" << result.error;
            return result;
        }
    }
    result.error = QStringLiteral("too many back-ups within one second");
    qCWarning(lcOffice) << "back-up failed:" << result.error;
    return result;
}
