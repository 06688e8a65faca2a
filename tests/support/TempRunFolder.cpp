#include "TempRunFolder.h"

#include "data/Configuration.h"
#include "data/NewDatabase.h"

#include <QDir>
#include <QFileInfo>

TempRunFolder::TempRunFolder()
{
    runFolder = dir.path();
    configuration = Configuration{};
    configuration.databasePassword = TestDatabasePassword();
    configuration.rememberedPasswordKey = QStringLiteral("testremkey");
    configuration.defaultAccount = QStringLiteral("admin");
    configuration.defaultPassword = QStringLiteral("admin123");
}

TempRunFolder::~TempRunFolder()
{
    runFolder.clear();
    configuration = Configuration{};
}

QString TempRunFolder::CreateDatabase()
{
    const QString path = DatabaseFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    CreateNewDatabase(path, configuration.databasePassword, configuration.defaultAccount,
                      configuration.defaultPassword);
    return path;
}
