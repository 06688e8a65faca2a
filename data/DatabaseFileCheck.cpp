/*
 * Checks a database file against this program's schema without touching the shared handles. A
 * private Handle opens the file read-only with its key, or an empty in-memory database for an
 * empty path, and returns rows as "|"-joined texts. IsWholeDatabaseOfThisVersion runs the quick
 * check, reads the file's schema, builds the expected one by running NewDatabaseSchemaStatements
 * in memory and reading it the same way, compares the two with SchemaDifference and then requires
 * the settings row with 编号 = 1. FirstPageOpensWithKey only tests that the key opens the first
 * page.
 */
#include "data/DatabaseFileCheck.h"

#include "data/NewDatabase.h"
#include "data/SqliteAccess.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <sqlcipher/sqlite3.h>

namespace {

using sqliteaccess::ColumnValue;
using sqliteaccess::ErrorText;
using sqliteaccess::Prepare;
using sqliteaccess::QuoteIdentifier;

// A handle that is closed on every path out.
class Handle
{
public:
    Handle() = default;
    // Also closes the handle sqlite3_open_v2 may leave after a failed open.
    ~Handle()
    {
        if (db)
            sqlite3_close_v2(db);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    // Opens an existing file read-only with its key; an empty path opens an empty database in
    // memory without a key.
    bool Open(const QString &filePath, const QString &password, QString &error)
    {
        const QByteArray path
            = filePath.isEmpty() ? QByteArrayLiteral(":memory:") : QFile::encodeName(filePath);
        // A file is opened read-only so no check writes to it; the in-memory database must be
        // writable to run the schema statements.
        const int flags = filePath.isEmpty() ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY
                                             : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(path.constData(), &db, flags, nullptr) != SQLITE_OK) {
            error = ErrorText(db);
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        if (!filePath.isEmpty()) {
            const QByteArray key = password.toUtf8();
            if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK) {
                error = ErrorText(db);
                return false;
            }
        }
        return true;
    }

    // Runs one statement and gives each row's columns joined by "|".
    bool Rows(const QString &sql, QStringList &rows, QString &error)
    {
        rows.clear();
        const sqliteaccess::Statement statement = Prepare(db, sql, error);
        if (!statement)
            return false;
        for (;;) {
            const int rc = sqlite3_step(statement.get());
            if (rc == SQLITE_DONE)
                return true;
            if (rc != SQLITE_ROW) {
                error = ErrorText(db);
                return false;
            }
            QStringList fields;
            for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
                const QVariant value = ColumnValue(statement.get(), column);
                // NULL is written as "NULL" so that it differs from an empty text when rows are
                // compared.
                fields << (value.isValid() ? value.toString() : QStringLiteral("NULL"));
            }
            rows << fields.join(QLatin1Char('|'));
        }
    }

    bool Execute(const QString &sql, QString &error)
    {
        QStringList ignored;
        // Runs a statement for its effect; any rows it returns are dropped.
        return Rows(sql, ignored, error);
    }

private:
    sqlite3 *db = nullptr;
};

const QStringList &TablesOfThisVersion()
{
    // Only these tables are read and compared; other tables in a file are not looked at.
    static const QStringList tables = {
        QStringLiteral("登陆表"), QStringLiteral("设置"),     QStringLiteral("桌台"),
        QStringLiteral("账单"),   QStringLiteral("酒水账单"), QStringLiteral("商品"),
        QStringLiteral("会员"),   QStringLiteral("奖品"),     QStringLiteral("兑奖记录"),
    };
    return tables;
}

// What a database's schema holds, as far as the program relies on it.
struct Schema
{
    QHash<QString, QStringList> columns; // table → "name|kind|not null|default|key" rows
    QSet<QString> triggers; // "name|table|sql"
    QSet<QString> uniqueIndexes; // "name|table|sql" of unique indexes made by CREATE INDEX
    QStringList views;
};

bool ReadSchema(Handle &db, Schema &schema, QString &error)
{
    QStringList rows;
    for (const QString &table : TablesOfThisVersion()) {
        if (!db.Rows(QStringLiteral("PRAGMA table_info(") + QuoteIdentifier(table)
                         + QLatin1Char(')'),
                     rows, error))
            return false;
        for (QString &row : rows)
            row = row.section(QLatin1Char('|'), 1); // without the column's number
        // A missing table gives no table_info rows and is stored as an empty list, which
        // SchemaDifference reports as missing.
        schema.columns.insert(table, rows);
    }
    if (!db.Rows(QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = "
                                "'trigger'"),
                 rows, error))
        return false;
    schema.triggers = QSet<QString>(rows.begin(), rows.end());
    if (!db.Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"), schema.views,
                 error))
        return false;
    // Indexes the engine makes for constraints have no sql and are skipped here.
    if (!db.Rows(QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = "
                                "'index' AND sql IS NOT NULL"),
                 rows, error))
        return false;
    for (const QString &row : rows) {
        // simplified collapses runs of blanks, so "CREATE   UNIQUE INDEX" still counts as unique.
        const QString sql = row.section(QLatin1Char('|'), 2).simplified();
        if (sql.startsWith(QStringLiteral("CREATE UNIQUE"), Qt::CaseInsensitive))
            schema.uniqueIndexes.insert(row);
    }
    return true;
}

bool SchemaOfThisVersion(Schema &schema, QString &error)
{
    Handle db;
    // The empty path opens an in-memory database, so the expected schema costs no file.
    if (!db.Open({}, {}, error))
        return false;
    for (const QString &statement : NewDatabaseSchemaStatements()) {
        if (!db.Execute(statement, error))
            return false;
    }
    return ReadSchema(db, schema, error);
}

// Why the schema differs from this version's, or an empty text when it does not.
QString SchemaDifference(const Schema &found, const Schema &expected)
{
    for (const QString &table : TablesOfThisVersion()) {
        const QStringList columns = found.columns.value(table);
        if (columns.isEmpty())
            return QStringLiteral("the table ") + table + QStringLiteral(" is missing");
        // The lists compare in column order, so a reordered or retyped column counts as a
        // difference.
        if (columns != expected.columns.value(table))
            return QStringLiteral("the table ") + table
                + QStringLiteral(" has other columns than this version's");
    }
    // Only triggers the file has beyond the expected ones are reported; the same holds for unique
    // indexes below, and indexes that are not unique are not compared.
    for (const QString &trigger : found.triggers) {
        if (!expected.triggers.contains(trigger))
            return QStringLiteral("a trigger this version does not make: ")
                + trigger.section(QLatin1Char('|'), 0, 0);
    }
    // No view is expected, so any view at all is a difference.
    if (!found.views.isEmpty())
        return QStringLiteral("a view this version does not make: ") + found.views.first();
    for (const QString &index : found.uniqueIndexes) {
        if (!expected.uniqueIndexes.contains(index))
            return QStringLiteral("a unique index this version does not make: ")
                + index.section(QLatin1Char('|'), 0, 0);
    }
    return {};
}

} // namespace

bool FirstPageOpensWithKey(const QString &filePath, const QString &password, QString &error)
{
    Handle db;
    // The version number lives in the header of the first page: reading it decrypts and
    // authenticates that page and no other.
    return db.Open(filePath, password, error)
        && db.Execute(QStringLiteral("PRAGMA user_version"), error);
}

bool IsWholeDatabaseOfThisVersion(const QString &filePath, const QString &password, QString &error)
{
    Handle db;
    if (!db.Open(filePath, password, error))
        return false;
    QStringList rows;
    if (!db.Rows(QStringLiteral("PRAGMA quick_check"), rows, error))
        return false;
    // As in DatabaseCheck, only the single line "ok" passes.
    if (rows != QStringList{QStringLiteral("ok")}) {
        error = QStringLiteral("the quick check found damage: ") + rows.join(QLatin1Char(' '));
        return false;
    }
    Schema found;
    Schema expected;
    if (!ReadSchema(db, found, error))
        return false;
    if (!SchemaOfThisVersion(expected, error)) {
        error = QStringLiteral("this version's schema cannot be made: ") + error;
        return false;
    }
    error = SchemaDifference(found, expected);
    if (!error.isEmpty())
        return false;
    // count(*) always gives one row, so a value below 1 means the settings row 编号 = 1 is absent.
    if (!db.Rows(QStringLiteral("SELECT count(*) FROM 设置 WHERE 编号 = 1"), rows, error))
        return false;
    if (rows.value(0).toInt() < 1) {
        error = QStringLiteral("the settings row is missing");
        return false;
    }
    return true;
}
