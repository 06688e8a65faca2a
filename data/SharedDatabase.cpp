#include "data/SharedDatabase.h"

#include "data/Configuration.h"
#include "data/Settings.h"

SharedDatabase sharedDatabase;

bool ConnectSharedDatabase()
{
    const QString path = DatabaseFilePath();
    const QString &password = configuration.databasePassword;
    const bool connected = sharedDatabase.数据库连接1.Connect(path, password);
    // Failures of the payment and member connections are not reported.
    sharedDatabase.结算数据库连接.Connect(path, password);
    sharedDatabase.会员数据库连接.Connect(path, password);
    return connected;
}

DatabaseConnection &OpenGeneralConnection()
{
    DatabaseConnection &general = sharedDatabase.数据库连接1;
    if (!general.IsOpen())
        general.Connect(DatabaseFilePath(), configuration.databasePassword);
    return general;
}

void LoadCurrentSettings()
{
    // The reads are not checked. When the table cannot be opened every member is the empty
    // text, never a value of an earlier result.
    Recordset settings;
    settings.Bind(&sharedDatabase.数据库连接1);
    const bool opened = settings.Open(QStringLiteral("设置"));
    currentSettings = opened ? ReadSettings(settings) : Settings{};
}
