/*
 * Connects the shared database and, on failure, shows the standard error box.
 */
#include "platform/SharedDatabaseWindows.h"

#include "data/SharedDatabase.h"
#include "platform/MessageBox.h"

bool ConnectSharedDatabaseOrTell()
{
    if (ConnectSharedDatabase())
        return true;
    ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error);
    return false;
}
