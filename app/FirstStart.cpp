#include "app/FirstStart.h"

#include "data/Configuration.h"
#include "data/NewDatabase.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CreateDatabaseWhenMissing()
{
    const QString path = DatabaseFilePath();
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return CreateNewDatabase(path, configuration.databasePassword, configuration.defaultAccount,
                             configuration.defaultPassword);
}

void WriteVersionIniWhenMissing()
{
    const QString path = RunFolderPath(QStringLiteral("update/Version.ini"));
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteIniValue(path, QStringLiteral("版本号"), QStringLiteral("版本号"),
                  QString::fromLatin1(programVersion));
}
