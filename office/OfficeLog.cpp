/*
 * Defines the office log category and a helper that runs one statement and logs it only when it
 * fails.
 */
#include "office/OfficeLog.h"

#include "data/Database.h"

Q_LOGGING_CATEGORY(lcOffice, "buffetpos.office")

bool ExecuteLogged(DatabaseConnection &connection, const char *what, const QString &sql,
                   const QVariantList &parameters)
{
    if (connection.Execute(sql, parameters))
        return true;
    qCWarning(lcOffice) << what << "failed:" << connection.LastError();
    return false;
}
