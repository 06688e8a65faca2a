/*
 * Empties the six record tables 奖品, 兑奖记录, 会员, 酒水账单, 商品 and 账单, but only when no 桌台 row is in use
 * or timed out and a back-up of the database file has succeeded. The deletions share one
 * transaction, which is committed only after every DELETE has succeeded.
 */
#include "office/DatabaseInitialisation.h"

#include "data/Database.h"
#include "data/TableStatuses.h"
#include "office/Backup.h"
#include "office/OfficeLog.h"

namespace {

// Counts the 桌台 rows whose 状态 is TableInUse or TableTimedOut.
bool AnyTableInUse(DatabaseConnection &connection)
{
    Recordset tables;
    tables.Bind(&connection);
    // A failed look-up counts as in use: without it nobody knows.
    if (!tables.Open(QStringLiteral("SELECT COUNT(*) AS 数 FROM 桌台 WHERE 状态 IN (?, ?)"),
                     {TableInUse, TableTimedOut})) {
        qCWarning(lcOffice) << "tables in use not read:" << tables.LastError();
        return true;
    }
    return tables.ReadWhole(QStringLiteral("数")) > 0;
}

} // namespace

InitialisationResult InitialiseDatabaseTables(DatabaseConnection &connection)
{
    if (AnyTableInUse(connection))
        return InitialisationResult::TablesInUse;
    // The back-up is taken before any row is deleted. A failed back-up stops the initialisation
    // with nothing emptied.
    if (!BackupDatabaseFile().succeeded)
        return InitialisationResult::BackupFailed;

    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcOffice) << "initialisation not begun:" << connection.LastError();
        return InitialisationResult::Failed;
    }
    const char16_t *const tables[] = {u"奖品", u"兑奖记录", u"会员", u"酒水账单", u"商品", u"账单"};
    // The first DELETE that fails returns Failed before Commit is called, so the later tables are
    // not touched.
    for (const char16_t *table : tables) {
        const QString name = QString::fromUtf16(table);
        if (!connection.Execute(QStringLiteral("DELETE FROM ") + name)) {
            qCWarning(lcOffice) << "table" << name << "not emptied:" << connection.LastError();
            return InitialisationResult::Failed;
        }
    }
    // A failed commit is still reported as Failed, even though every DELETE succeeded.
    if (!transaction.Commit()) {
        qCWarning(lcOffice) << "initialisation not committed:" << connection.LastError();
        return InitialisationResult::Failed;
    }
    return InitialisationResult::Emptied;
}
