/*
 * Implements logical connections over PhysicalDatabase objects shared through the sqliteaccess
 * registry, RawRow's cell reads, nested transactions and WholeParameter. A DatabaseConnection
 * holds a shared_ptr to its PhysicalDatabase: Close drops only that reference, while
 * ClosePhysicalFile closes the handle itself for every unit of the calling thread. Statements go
 * through HandleFor, which clears lastError and refuses a closed unit. Transaction keeps the
 * savepoint depth on the shared PhysicalDatabase, so units on one handle nest: the first begins
 * BEGIN IMMEDIATE, later ones take savepoints numbered by depth.
 */
#include "data/DataLog.h"
#include "data/Database.h"
#include "data/NumberText.h"
#include "data/SqliteAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

using namespace sqliteaccess;

// ---------------------------------------------------------------------------------------------
// DatabaseConnection

DatabaseConnection::DatabaseConnection() = default;

DatabaseConnection::~DatabaseConnection() = default;

// The counters are reset even when the fast path below returns, so ChangedRows and LastInsertId
// never describe a statement from before this Connect.
bool DatabaseConnection::Connect(const QString &filePath, const QString &password)
{
    lastError.clear();
    changedRows = 0;
    lastInsertId = 0;
    // Reconnecting to the file this unit has open (every minute, every window) keeps its
    // handle without resolving the path again, while the path text, the key and the file are
    // the ones it was opened with.
    if (IsOpen() && filePath == connectedPath && IsSameOpenFile(*physical, filePath, password))
        return true;
    // The lookup runs while the old unit is still held, so reconnecting to the same file
    // reuses its handle.
    physical = OpenPhysical(filePath, password, false, lastError);
    // On failure physical is now null, so the unit's earlier handle is let go and the unit reads
    // as closed; the empty path keeps a later fast-path test from matching.
    connectedPath = physical ? filePath : QString();
    if (!physical)
        qCWarning(lcData).noquote() << "opening" << filePath << "failed:" << lastError;
    return physical != nullptr;
}

bool DatabaseConnection::CreateAndConnect(const QString &filePath, const QString &password)
{
    lastError.clear();
    changedRows = 0;
    lastInsertId = 0;
    // Unlike Connect there is no reuse shortcut: the true flag asks OpenPhysical for a new file,
    // which fails when one exists.
    physical = OpenPhysical(filePath, password, true, lastError);
    connectedPath = physical ? filePath : QString();
    if (!physical)
        qCWarning(lcData).noquote() << "creating" << filePath << "failed:" << lastError;
    return physical != nullptr;
}

void DatabaseConnection::Close()
{
    // Only this unit's reference is dropped; the PhysicalDatabase lives on while other units or an
    // active Transaction still hold it.
    physical.reset();
    connectedPath.clear();
}

bool DatabaseConnection::IsOpen() const
{
    // The handle inside is tested too, so a unit whose shared handle ClosePhysicalFile closed
    // reads as closed though it still holds the object.
    return physical && physical->db;
}

sqlite3 *DatabaseConnection::Handle() const
{
    return IsOpen() ? physical->db : nullptr;
}

sqlite3 *DatabaseConnection::HandleFor(const QString &sql)
{
    lastError.clear();
    sqlite3 *db = Handle();
    if (!db) {
        lastError = QStringLiteral("the connection is closed");
        qCWarning(lcData).noquote() << "statement not run:" << lastError << "|" << sql;
    }
    return db;
}

bool DatabaseConnection::Execute(const QString &sql, const QVariantList &parameters)
{
    sqlite3 *db = HandleFor(sql);
    if (!db)
        return false;
    int changes = 0;
    qint64 insertId = 0;
    // The counts go to locals first and into the members only on success, so a failed statement
    // leaves the previous successful Execute's values.
    if (!Run(physical, sql, parameters, lastError, &changes, &insertId)) {
        // The statement's text only: bound values may be passwords.
        qCWarning(lcData).noquote() << "statement failed:" << lastError << "|" << sql;
        return false;
    }
    changedRows = changes;
    lastInsertId = insertId;
    return true;
}

bool DatabaseConnection::ForEachRow(const QString &sql, const QVariantList &parameters,
                                    const std::function<bool(const RawRow &)> &onRow)
{
    sqlite3 *db = HandleFor(sql);
    if (!db)
        return false;
    const KeptStatement statement = PrepareKept(physical, sql, lastError);
    if (!statement || !BindAll(db, statement.get(), parameters, lastError)) {
        qCWarning(lcData).noquote() << "statement failed:" << lastError << "|" << sql;
        return false;
    }
    // One RawRow serves every step: it points at the live statement, so its reads always give the
    // row just stepped to.
    RawRow row;
    row.statement = statement.get();
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW) {
            lastError = ErrorText(db);
            qCWarning(lcData).noquote() << "statement failed:" << lastError << "|" << sql;
            return false;
        }
        // Stopping early sets lastError but logs nothing, since it is the caller's choice, not a
        // failure of the statement.
        if (!onRow(row)) {
            lastError = QStringLiteral("stopped before the last row");
            return false;
        }
    }
}

QByteArrayView RawRow::Text(int column) const
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The engine's decimal text of a whole number is the one ReadText writes.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QByteArrayView(text, text ? sqlite3_column_bytes(statement, column) : 0);
    }
    case SQLITE_FLOAT:
        // The view must point at bytes that outlive this call, so the real's text is kept in the
        // row; reading column 3 on an empty list grows it to four entries, and a later read of the
        // same column replaces the text an earlier view pointed at.
        if (converted.size() <= column)
            converted.resize(column + 1);
        converted[column] = NumberToText(sqlite3_column_double(statement, column)).toUtf8();
        return converted[column];
    default:
        return {};
    }
}

QString RawRow::String(int column) const
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        // A whole number is formatted here rather than through the engine's text conversion,
        // matching what ReadText gives.
        return QString::number(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return NumberToText(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int bytes = text ? sqlite3_column_bytes(statement, column) : 0;
        if (bytes > 0)
            return QString::fromUtf8(text, bytes);
        break;
    }
    default:
        break;
    }
    // NULL, an empty text and an empty blob all end here as the empty text.
    return QString(QLatin1String(""));
}

int DatabaseConnection::ChangedRows() const
{
    return changedRows;
}

qint64 DatabaseConnection::LastInsertId() const
{
    return lastInsertId;
}

void DatabaseConnection::ClosePhysicalFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString canonical = info.canonicalFilePath();
    // A handle matches by the cleaned absolute path or by the canonical one; canonicalFilePath is
    // empty for a missing file, hence the isEmpty test that keeps an empty text from matching.
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    // The registry is locked for the whole walk; entries whose PhysicalDatabase has ended fail
    // lock() and are skipped.
    const std::lock_guard lock(RegistryMutex());
    for (const auto &entry : Registry()) {
        const auto physical = entry.lock();
        // A worker's own handle is left to it: closing it here would pull the handle from under
        // the statement it runs. It reads the file it opened until its work ends.
        if (physical && physical->owner == std::this_thread::get_id() && physical->db
            && (physical->canonicalPath == absolute
                || (!canonical.isEmpty() && physical->canonicalPath == canonical)))
            physical->CloseHandle();
    }
    PruneRegistry();
}

QString DatabaseConnection::LastError() const
{
    return lastError;
}

// ---------------------------------------------------------------------------------------------
// Transaction

DatabaseConnection::Transaction::Transaction(DatabaseConnection &connection)
    : connection(connection)
{
    // With no handle the transaction stays inactive, and both Commit and the destructor then do
    // nothing.
    sqlite3 *db = connection.Handle();
    if (!db) {
        qCWarning(lcData) << "transaction not begun: the connection is closed";
        return;
    }
    physical = connection.physical;
    // Autocommit on means no transaction is open on the shared handle; BEGIN IMMEDIATE takes the
    // write lock at once rather than at the first write.
    if (sqlite3_get_autocommit(db)) {
        active = RunFixed(db, "BEGIN IMMEDIATE");
        savepointLevel = 0;
    } else {
        // Inside a transaction that another unit on the file began: a nested savepoint.
        savepointLevel = physical->savepointDepth + 1;
        const QByteArray sql = "SAVEPOINT buffet_" + QByteArray::number(savepointLevel);
        active = RunFixed(db, sql.constData());
        if (active)
            physical->savepointDepth = savepointLevel;
    }
    if (!active) {
        connection.lastError = ErrorText(db);
        qCWarning(lcData).noquote() << "transaction not begun:" << connection.lastError;
    }
}

DatabaseConnection::Transaction::~Transaction()
{
    // A committed transaction, or one whose file ClosePhysicalFile closed, has nothing to undo.
    if (!active || !physical || !physical->db)
        return;
    sqlite3 *db = physical->db;
    if (savepointLevel == 0) {
        // ROLLBACK runs only while a transaction is still open on the handle; with none open it
        // would just fail.
        if (!sqlite3_get_autocommit(db))
            RunFixed(db, "ROLLBACK");
    } else {
        const QByteArray name = "buffet_" + QByteArray::number(savepointLevel);
        // ROLLBACK TO undoes the savepoint's writes but keeps it on the stack; RELEASE then
        // removes it, and the depth drops back so the next nested transaction reuses this number.
        RunFixed(db, QByteArray("ROLLBACK TO " + name).constData());
        RunFixed(db, QByteArray("RELEASE " + name).constData());
        physical->savepointDepth = savepointLevel - 1;
    }
}

bool DatabaseConnection::Transaction::Commit()
{
    if (!active)
        return false;
    if (!physical || !physical->db) {
        active = false;
        qCWarning(lcData) << "commit failed: the file was closed";
        return false;
    }
    sqlite3 *db = physical->db;
    bool committed;
    if (savepointLevel == 0) {
        committed = RunFixed(db, "COMMIT");
    } else {
        // Releasing a nested savepoint keeps its writes inside the outer transaction, which still
        // decides whether they last.
        const QByteArray sql = "RELEASE buffet_" + QByteArray::number(savepointLevel);
        committed = RunFixed(db, sql.constData());
        if (committed)
            physical->savepointDepth = savepointLevel - 1;
    }
    if (committed) {
        active = false; // otherwise the destructor rolls back
    } else {
        connection.lastError = ErrorText(db);
        qCWarning(lcData).noquote() << "commit failed:" << connection.lastError;
    }
    return committed;
}

// ---------------------------------------------------------------------------------------------

QVariant WholeParameter(const QString &text)
{
    // Blanks around and a sign are allowed: "  -42 " gives 42, while "4.0", "12a" and the empty
    // text give an invalid QVariant.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!whole.match(text).hasMatch())
        return QVariant();
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // toLongLong fails past the qint64 range, so "99999999999999999999" passes the pattern but
    // still binds as invalid.
    return ok ? QVariant(value) : QVariant();
}
