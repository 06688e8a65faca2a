/*
 * Connects the shared database, showing an error message on failure; settings are loaded
 * afterwards even when connecting failed.
 */
#include "platform/DatabaseUnits.h"

#include "data/SharedDatabase.h"
#include "platform/MessageBox.h"

void OpenDatabaseConnections()
{
    if (!ConnectSharedDatabase())
        ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
}

void ConnectAndLoadSettings()
{
    OpenDatabaseConnections();
    LoadCurrentSettings();
}
