#include "data/DatabaseCheck.h"

#include "data/DataLog.h"
#include "data/Database.h"

#include <QStringList>

bool DatabaseIsIntact(DatabaseConnection &connection)
{
    Recordset result;
    result.Bind(&connection);
    if (!result.Open(QStringLiteral("PRAGMA quick_check"))) {
        qCWarning(lcData) << "database check failed:" << result.LastError();
        return false;
    }
    QStringList lines;
    for (; !result.EndOfData(); result.Next())
        lines << result.ReadText(result.ColumnNames().value(0));
    result.Close();
    if (lines == QStringList{QStringLiteral("ok")})
        return true;
    qCWarning(lcData).noquote() << "database check found damage:" << lines.join(u'\n');
    return false;
}
