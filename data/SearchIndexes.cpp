/*
 * Creates the four search indexes, each described by its name and the table and column it covers,
 * in one transaction that commits only when every CREATE INDEX succeeded, and returns their names.
 */
#include "data/SearchIndexes.h"

#include "data/DataLog.h"
#include "data/Database.h"

namespace {

// on is the text placed after ON in CREATE INDEX: a table name followed by its column in
// parentheses.
struct SearchIndex
{
    const char16_t *name;
    const char16_t *on; // table (column)
};

const SearchIndex searchIndexes[] = {
    {u"账单_流水编号", u"账单 (流水编号)"},
    {u"账单_时间", u"账单 (时间)"},
    {u"酒水账单_流水编号", u"酒水账单 (流水编号)"},
    {u"会员_卡号", u"会员 (卡号)"},
};

} // namespace

// The names come in the order of searchIndexes.
QStringList SearchIndexNames()
{
    QStringList names;
    for (const SearchIndex &index : searchIndexes)
        names.append(QString::fromUtf16(index.name));
    return names;
}

bool AddSearchIndexes(DatabaseConnection &connection)
{
    // Any failure below returns before Commit, so the indexes are committed together or not at
    // all.
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive()) {
        qCWarning(lcData) << "the search indexes cannot be added: no transaction:"
                          << connection.LastError();
        return false;
    }
    for (const SearchIndex &index : searchIndexes) {
        // IF NOT EXISTS makes an index already present a no-op, so running this again changes
        // nothing. The names and targets are fixed texts inserted as they stand.
        if (!connection.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ")
                                + QString::fromUtf16(index.name) + QStringLiteral(" ON ")
                                + QString::fromUtf16(index.on))) {
            qCWarning(lcData) << "the search index" << QString::fromUtf16(index.name)
                              << "cannot be added:" << connection.LastError();
            return false;
        }
    }
    if (!transaction.Commit()) {
        qCWarning(lcData) << "the search indexes cannot be added:" << connection.LastError();
        return false;
    }
    return true;
}
