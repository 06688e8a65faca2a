/*
 * Opens SQLCipher database files and shares one handle among every DatabaseConnection on the same
 * file and key, through a registry of weak pointers. A DatabaseConnection holds a shared
 * PhysicalDatabase and runs single statements with bound parameters. A Transaction begins a
 * transaction, or a numbered savepoint when one is already open on the handle, and undoes its work
 * unless Commit succeeds. A Recordset is bound to a connection and loads a whole result into
 * memory. When it opened a table, it edits one pending row at a time and writes that row back by
 * rowid on Save or before any move, Open or Close.
 */
#include "data/Database.h"

#include "data/DateTimeText.h"
#include "data/NumberText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <vector>

// One open SQLCipher handle, shared by every logical unit on the same file and key.
struct PhysicalDatabase
{
    // Null once closed; ClosePhysicalFile can close it while units still hold this object, so
    // every user checks it.
    sqlite3 *db = nullptr;
    // What lookups compare against; for a new file it is the canonical form of the absolute path
    // that was opened.
    QString canonicalPath;
    QByteArray keyDigest; // identifies the key without keeping the password
    dev_t device = 0; // the file's identity, so a replaced file is opened anew
    ino_t inode = 0;
    // Number of savepoints that Transaction objects hold open on this handle; the next nested one
    // is named after depth + 1.
    int savepointDepth = 0;

    PhysicalDatabase() = default;
    // Not copyable: two copies would both close the same handle.
    PhysicalDatabase(const PhysicalDatabase &) = delete;
    PhysicalDatabase &operator=(const PhysicalDatabase &) = delete;
    ~PhysicalDatabase() { CloseHandle(); }

    // sqlite3_close_v2 puts off the real close until the handle's statements are finalized; a
    // second call does nothing because db is null by then.
    void CloseHandle()
    {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }
};

namespace {

// How long a locked file is retried before a statement fails as busy.
constexpr int busyTimeoutMs = 5000;
// Alias of the extra rowid column appended to table reads; Load splits it off the visible columns
// and keeps it as the row's key.
const QString hiddenRowIdColumn = QStringLiteral("__recordset_rowid__");

struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Never destroyed: units in static objects may still end after it would have been.
std::vector<std::weak_ptr<PhysicalDatabase>> &Registry()
{
    static auto *registry = new std::vector<std::weak_ptr<PhysicalDatabase>>;
    return *registry;
}

// Drops entries whose handle has ended or been closed, so lookups see only live handles.
void PruneRegistry()
{
    auto &registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [](const std::weak_ptr<PhysicalDatabase> &entry) {
                                      const auto physical = entry.lock();
                                      return !physical || !physical->db;
                                  }),
                   registry.end());
}

QString ErrorText(sqlite3 *db)
{
    // A null handle means sqlite3_open_v2 could not allocate one.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Two units share a handle only when their passwords give the same SHA-256 digest; the password
// itself is not kept.
QByteArray KeyDigest(const QString &password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// Fills device and inode from stat; returns false and leaves both untouched when the file cannot
// be stat'ed.
bool FileIdentity(const QString &path, dev_t &device, ino_t &inode)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

// Wraps a name in double quotes and doubles any inner quote; e.g. my"tab becomes "my""tab".
QString QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Prepares exactly one statement; more statement text after it is refused.
Statement Prepare(sqlite3 *db, const QString &sql, QString &error)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        error = ErrorText(db);
        return {};
    }
    // Text that is empty or holds only a comment prepares to a null statement without an error.
    if (!statement) {
        error = QStringLiteral("no statement");
        return {};
    }
    // tail points just past the first statement. Anything there other than semicolons and
    // whitespace is a second statement, so "SELECT 1; SELECT 2" is refused while "SELECT 1;;"
    // passes.
    if (tail) {
        const QByteArray rest
            = QByteArray(tail, int(text.constData() + text.size() - tail)).trimmed();
        bool onlySemicolons = true;
        for (const char c : rest) {
            if (c != ';' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
                onlySemicolons = false;
        }
        if (!onlySemicolons) {
            error = QStringLiteral("only one statement may be run at a time");
            return {};
        }
    }
    return statement;
}

// The form in which a value is bound and kept in a result: text, integer, real, blob, or an
// invalid QVariant for NULL. No value when it cannot be bound.
std::optional<QVariant> StorableValue(const QVariant &value)
{
    // An invalid QVariant means no value was given and is refused; a typed null, like the one
    // StorePendingRow passes, becomes SQL NULL.
    if (!value.isValid())
        return std::nullopt;
    if (value.isNull())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Double:
        return value;
    case QMetaType::Float:
        // A single-precision value keeps its 7 digits, as its text would.
        return QVariant(TextToNumber(SingleToText(value.toFloat())));
    case QMetaType::QChar:
        return QVariant(QString(value.toChar()));
    case QMetaType::Bool:
        // Booleans are stored as 1 or 0.
        return QVariant(qint64(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    // Unsigned values above the largest qint64 have no integer form and are refused.
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        if (whole > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(whole));
    }
    // A valid moment is stored as text through StoredDateTime; an invalid one becomes NULL.
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? QVariant(StoredDateTime(moment)) : QVariant();
    }
    // A date is stored as that date at midnight.
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(StoredDateTime(QDateTime(date, QTime(0, 0)))) : QVariant();
    }
    // Any other type, e.g. a QStringList, has no stored form and is refused.
    default:
        return std::nullopt;
    }
}

// Takes a value already passed through StorableValue, so only text, blob, real, qint64 or NULL
// arrive. Text is bound as UTF-16 with its byte length, and SQLITE_TRANSIENT makes SQLite copy the
// data before the local copy ends.
bool BindStorable(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2),
                                   SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    default:
        return false;
    }
}

bool BindAll(sqlite3 *db, sqlite3_stmt *statement, const QVariantList &parameters, QString &error)
{
    // The counts must match exactly. sqlite3_bind_parameter_count gives the highest index, so "a =
    // ?1 OR b = ?1" takes one parameter; values bind by position from 1.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != int(parameters.size())) {
        error = QStringLiteral("the statement takes %1 parameters, %2 given")
                    .arg(expected)
                    .arg(parameters.size());
        return false;
    }
    for (int i = 0; i < int(parameters.size()); ++i) {
        const std::optional<QVariant> value = StorableValue(parameters.at(i));
        if (!value) {
            error = QStringLiteral("parameter %1 has no value that can be bound").arg(i + 1);
            return false;
        }
        if (!BindStorable(statement, i + 1, *value)) {
            error = ErrorText(db);
            return false;
        }
    }
    return true;
}

// Maps each storage class to the type StorableValue produces, so a read value can be written back
// as it is; integers come back as qint64.
QVariant ColumnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const void *text = sqlite3_column_text16(statement, column);
        const int bytes = sqlite3_column_bytes16(statement, column);
        // A null pointer for a text value gives an empty string rather than a null one.
        if (!text)
            return QVariant(QString(QLatin1String("")));
        return QVariant(QString(static_cast<const QChar *>(text), bytes / 2));
    }
    case SQLITE_BLOB: {
        const void *blob = sqlite3_column_blob(statement, column);
        const int bytes = sqlite3_column_bytes(statement, column);
        // A zero-length blob comes with a null pointer, so its size is then taken as 0.
        return QVariant(QByteArray(static_cast<const char *>(blob), blob ? bytes : 0));
    }
    default:
        return QVariant();
    }
}

QString ColumnName(sqlite3_stmt *statement, int column)
{
    const void *name = sqlite3_column_name16(statement, column);
    return name ? QString::fromUtf16(static_cast<const char16_t *>(name)) : QString();
}

// Runs one statement to its end; rows it yields are passed over.
bool Run(sqlite3 *db, const QString &sql, const QVariantList &parameters, QString &error,
         int *changes = nullptr, qint64 *insertId = nullptr)
{
    Statement statement = Prepare(db, sql, error);
    if (!statement || !BindAll(db, statement.get(), parameters, error))
        return false;
    int rc;
    // Rows are stepped over and dropped; only SQLITE_DONE counts as success.
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE) {
        error = ErrorText(db);
        return false;
    }
    // sqlite3_changes keeps the count of the last write, so a read-only statement reports 0 rather
    // than an earlier statement's count.
    const bool writes = !sqlite3_stmt_readonly(statement.get());
    if (changes)
        *changes = writes ? sqlite3_changes(db) : 0;
    if (insertId)
        *insertId = sqlite3_last_insert_rowid(db);
    return true;
}

// Runs constant text with no parameters and no result; on failure the error stays on the handle
// for ErrorText.
bool RunFixed(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens and keys a file; for an existing file the key is checked by reading the schema, so
// a wrong password or a file that is no database fails before anything is written.
std::shared_ptr<PhysicalDatabase> OpenPhysical(const QString &filePath, const QString &password,
                                               bool create, QString &error)
{
    const QFileInfo info(filePath);
    if (filePath.isEmpty()) {
        error = QStringLiteral("no database file given");
        return {};
    }
    if (create) {
        // A dangling symlink does not exist for QFileInfo but is still refused, so creation does
        // not write through the link.
        if (info.exists() || info.isSymLink()) {
            error = QStringLiteral("the database file exists already");
            return {};
        }
        if (password.isEmpty()) {
            error = QStringLiteral("a new database needs a password");
            return {};
        }
        // Creates any missing parent folders of the new file.
        if (!QDir().mkpath(info.absolutePath())) {
            error = QStringLiteral("the database folder cannot be created");
            return {};
        }
    } else {
        if (!info.isFile()) {
            error = QStringLiteral("the database file does not exist");
            return {};
        }
        if (info.size() == 0) {
            // SQLite would take an empty file for an empty database.
            error = QStringLiteral("the file is not a database");
            return {};
        }
    }

    const QByteArray digest = KeyDigest(password);
    dev_t device = 0;
    ino_t inode = 0;
    // Only an existing file can match a shared handle. A match needs the same path, key digest,
    // device and inode, so a file replaced at the same path gets a new handle.
    if (!create) {
        const QString canonical = info.canonicalFilePath();
        if (!FileIdentity(canonical, device, inode)) {
            error = QStringLiteral("the database file cannot be read");
            return {};
        }
        PruneRegistry();
        for (const auto &entry : Registry()) {
            const auto physical = entry.lock();
            if (physical && physical->db && physical->canonicalPath == canonical
                && physical->keyDigest == digest && physical->device == device
                && physical->inode == inode)
                return physical;
        }
    }

    auto physical = std::make_shared<PhysicalDatabase>();
    // A new file has no canonical path yet, so its absolute path is opened.
    const QString openPath = create ? info.absoluteFilePath() : info.canonicalFilePath();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc
        = sqlite3_open_v2(QFile::encodeName(openPath).constData(), &physical->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorText(physical->db);
        physical->CloseHandle();
        return {};
    }
    sqlite3_extended_result_codes(physical->db, 1);
    const QByteArray key = password.toUtf8();
    // The key is set before any read of the file, because the first read is what decrypts it.
    if (sqlite3_key(physical->db, key.constData(), int(key.size())) != SQLITE_OK) {
        error = ErrorText(physical->db);
        physical->CloseHandle();
        return {};
    }
    sqlite3_busy_timeout(physical->db, busyTimeoutMs);
    // Reads page one; with a wrong key or a file that is no database, this is the step that fails.
    if (!RunFixed(physical->db, "SELECT count(*) FROM sqlite_master")) {
        error = ErrorText(physical->db);
        physical->CloseHandle();
        return {};
    }
    if (create) {
        // Writes the first page, so that the file exists from here on.
        if (!RunFixed(physical->db, "PRAGMA user_version = 1")) {
            error = ErrorText(physical->db);
            physical->CloseHandle();
            // Removes the partly created file, so a later create does not find it existing.
            QFile::remove(openPath);
            return {};
        }
        if (!FileIdentity(openPath, device, inode)) {
            error = QStringLiteral("the new database file cannot be found");
            physical->CloseHandle();
            return {};
        }
    }
    // The file exists now, so its canonical path resolves; later lookups compare against it.
    physical->canonicalPath = QFileInfo(openPath).canonicalFilePath();
    physical->keyDigest = digest;
    physical->device = device;
    physical->inode = inode;
    Registry().push_back(physical);
    return physical;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DatabaseConnection

DatabaseConnection::DatabaseConnection() = default;

DatabaseConnection::~DatabaseConnection() = default;

// Clears the per-call state, then finds or opens the file. On failure physical becomes null, which
// also releases the old unit.
bool DatabaseConnection::Connect(const QString &filePath, const QString &password)
{
    lastError.clear();
    changedRows = 0;
    lastInsertId = 0;
    // The lookup runs while the old unit is still held, so reconnecting to the same file
    // reuses its handle.
    physical = OpenPhysical(filePath, password, false, lastError);
    return physical != nullptr;
}

// Like Connect, but the file must not exist yet and the password must not be empty.
bool DatabaseConnection::CreateAndConnect(const QString &filePath, const QString &password)
{
    lastError.clear();
    changedRows = 0;
    lastInsertId = 0;
    physical = OpenPhysical(filePath, password, true, lastError);
    return physical != nullptr;
}

// Releases this unit's share; the handle closes when its last holder lets go.
void DatabaseConnection::Close()
{
    physical.reset();
}

bool DatabaseConnection::IsOpen() const
{
    return physical && physical->db;
}

sqlite3 *DatabaseConnection::Handle() const
{
    return IsOpen() ? physical->db : nullptr;
}

// On failure, ChangedRows and LastInsertId keep the values of the last successful call.
bool DatabaseConnection::Execute(const QString &sql, const QVariantList &parameters)
{
    lastError.clear();
    sqlite3 *db = Handle();
    if (!db) {
        lastError = QStringLiteral("the connection is closed");
        return false;
    }
    int changes = 0;
    qint64 insertId = 0;
    if (!Run(db, sql, parameters, lastError, &changes, &insertId))
        return false;
    changedRows = changes;
    lastInsertId = insertId;
    return true;
}

int DatabaseConnection::ChangedRows() const
{
    return changedRows;
}

qint64 DatabaseConnection::LastInsertId() const
{
    return lastInsertId;
}

// Closes every shared handle on the file, whatever its key, and units still holding one then see
// IsOpen false. The match uses the cleaned absolute path, or the canonical one while the file
// still exists.
void DatabaseConnection::ClosePhysicalFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString canonical = info.canonicalFilePath();
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    for (const auto &entry : Registry()) {
        const auto physical = entry.lock();
        if (physical && physical->db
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
    sqlite3 *db = connection.Handle();
    if (!db)
        return;
    physical = connection.physical;
    // Autocommit means no transaction is open on the handle, so this one begins it; BEGIN
    // IMMEDIATE takes the write lock now rather than at the first write.
    if (sqlite3_get_autocommit(db)) {
        active = RunFixed(db, "BEGIN IMMEDIATE");
        savepointLevel = 0;
    } else {
        // Inside a transaction that another unit on the file began: a nested savepoint.
        savepointLevel = physical->savepointDepth + 1;
        // Savepoint names follow the depth: buffet_1 inside an open transaction, then buffet_2
        // inside that.
        const QByteArray sql = "SAVEPOINT buffet_" + QByteArray::number(savepointLevel);
        active = RunFixed(db, sql.constData());
        if (active)
            physical->savepointDepth = savepointLevel;
    }
    if (!active)
        connection.lastError = ErrorText(db);
}

DatabaseConnection::Transaction::~Transaction()
{
    // Without a successful Commit, the work is undone. Nothing is done if the handle was closed
    // meanwhile.
    if (!active || !physical || !physical->db)
        return;
    sqlite3 *db = physical->db;
    if (savepointLevel == 0) {
        // An error may already have ended the transaction, and ROLLBACK would then fail.
        if (!sqlite3_get_autocommit(db))
            RunFixed(db, "ROLLBACK");
    } else {
        const QByteArray name = "buffet_" + QByteArray::number(savepointLevel);
        // ROLLBACK TO leaves the savepoint open, so it is released afterwards to remove it.
        RunFixed(db, QByteArray("ROLLBACK TO " + name).constData());
        RunFixed(db, QByteArray("RELEASE " + name).constData());
        // Restores the depth, so the next nested Transaction reuses this name.
        physical->savepointDepth = savepointLevel - 1;
    }
}

bool DatabaseConnection::Transaction::Commit()
{
    if (!active)
        return false;
    // The handle was closed under this transaction, so nothing can be committed.
    if (!physical || !physical->db) {
        active = false;
        return false;
    }
    sqlite3 *db = physical->db;
    bool committed;
    // Releasing a savepoint merges its work into the enclosing transaction; only the outermost
    // COMMIT writes it to the file.
    if (savepointLevel == 0) {
        committed = RunFixed(db, "COMMIT");
    } else {
        const QByteArray sql = "RELEASE buffet_" + QByteArray::number(savepointLevel);
        committed = RunFixed(db, sql.constData());
        if (committed)
            physical->savepointDepth = savepointLevel - 1;
    }
    if (committed)
        active = false; // otherwise the destructor rolls back
    else
        connection.lastError = ErrorText(db);
    return committed;
}

// ---------------------------------------------------------------------------------------------

QVariant WholeParameter(const QString &text)
{
    // Accepts only an optional sign and digits, with spaces around them. " -42 " gives 42, while
    // "4.2", "" or a number beyond qint64 give an invalid QVariant, which BindAll refuses.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!whole.match(text).hasMatch())
        return QVariant();
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(value) : QVariant();
}

// ---------------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset() = default;

// Closing first tries to store a pending edit.
Recordset::~Recordset()
{
    Close();
}

// Keeps a weak reference to the connection's alive token, so Handle can tell when the connection
// object has ended.
void Recordset::Bind(DatabaseConnection *newConnection)
{
    connection = newConnection;
    connectionAlive
        = newConnection ? std::weak_ptr<int>(newConnection->alive) : std::weak_ptr<int>();
}

// Null when no connection is bound, the connection object has ended, or its file is closed.
sqlite3 *Recordset::Handle() const
{
    if (!connection || connectionAlive.expired())
        return nullptr;
    return connection->Handle();
}

bool Recordset::Fail(const QString &message)
{
    lastError = message;
    return false;
}

// Forgets the loaded rows and any pending edit without storing it.
void Recordset::Reset()
{
    columns.clear();
    rows.clear();
    current = -1;
    table.clear();
    rowChanged = false;
    rowIsNew = false;
    positionBeforeAdd = -1;
    changedColumns.clear();
    originalValues.clear();
}

// A pending edit is stored, or dropped if storing fails, before the old rows are cleared.
bool Recordset::Open(const QString &tableOrQuery, const QVariantList &parameters)
{
    FinishPendingRow();
    Reset();
    lastError.clear();
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));
    const QString text = tableOrQuery.trimmed();
    if (text.isEmpty())
        return Fail(QStringLiteral("nothing to open"));

    // A single identifier that names a table opens the table.
    static const QRegularExpression identifier(
        QStringLiteral("^(?:(\\w+)|\\[([^\\]]+)\\]|\"([^\"]+)\"|`([^`]+)`)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Matches a bare word or a name in [], "" or `` quotes. The table is then looked up without
    // regard to case, and its real spelling is used.
    const QRegularExpressionMatch match = identifier.match(text);
    if (match.hasMatch()) {
        QString name;
        // Only the group for the quoting form that was used captures anything.
        for (int group = 1; group <= 4 && name.isEmpty(); ++group)
            name = match.captured(group);
        Statement statement = Prepare(
            db,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                           "COLLATE NOCASE"),
            lastError);
        if (!statement || !BindAll(db, statement.get(), {name}, lastError))
            return false;
        if (sqlite3_step(statement.get()) == SQLITE_ROW) {
            const QString tableName = ColumnValue(statement.get(), 0).toString();
            if (!parameters.isEmpty())
                return Fail(QStringLiteral("a table takes no parameters"));
            // A whole table opens for editing in rowid order, with the hidden rowid alias as its
            // last column.
            return Load(QStringLiteral("SELECT *, rowid AS %1 FROM %2 ORDER BY rowid")
                            .arg(QuoteIdentifier(hiddenRowIdColumn), QuoteIdentifier(tableName)),
                        {}, tableName);
        }
    }
    // Any other text is loaded as a query whose result cannot be edited; a bare name that is no
    // table then fails to prepare.
    return Load(text, parameters, {});
}

// condition and orderBy go into the statement text as they stand; only parameters are bound. E.g.
// "users", "age > ?1" and {30} run SELECT *, rowid AS "__recordset_rowid__" FROM "users" WHERE
// (age > ?1) ORDER BY rowid.
bool Recordset::OpenWhere(const QString &tableName, const QString &condition,
                          const QVariantList &parameters, const QString &orderBy)
{
    FinishPendingRow();
    Reset();
    lastError.clear();
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));
    Statement statement = Prepare(
        db,
        QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
        lastError);
    if (!statement || !BindAll(db, statement.get(), {tableName.trimmed()}, lastError))
        return false;
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return Fail(QStringLiteral("no such table: %1").arg(tableName));
    const QString realName = ColumnValue(statement.get(), 0).toString();
    statement.reset();

    QString sql = QStringLiteral("SELECT *, rowid AS %1 FROM %2")
                      .arg(QuoteIdentifier(hiddenRowIdColumn), QuoteIdentifier(realName));
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + condition + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY ")
        + (orderBy.trimmed().isEmpty() ? QStringLiteral("rowid") : orderBy);
    return Load(sql, parameters, realName);
}

bool Recordset::Load(const QString &sql, const QVariantList &parameters,
                     const QString &editableTable)
{
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));
    Statement statement = Prepare(db, sql, lastError);
    if (!statement || !BindAll(db, statement.get(), parameters, lastError))
        return false;
    const int columnCount = sqlite3_column_count(statement.get());
    if (columnCount == 0)
        return Fail(QStringLiteral("the statement yields no rows"));
    // An editable load carries the rowid as its last column; it goes into Row::rowId and is left
    // out of the columns.
    const bool editable = !editableTable.isEmpty();
    const int visibleColumns = editable ? columnCount - 1 : columnCount;

    QStringList names;
    for (int c = 0; c < visibleColumns; ++c)
        names.append(ColumnName(statement.get(), c));

    QVector<Row> result;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Row row;
        row.values.reserve(visibleColumns);
        for (int c = 0; c < visibleColumns; ++c)
            row.values.append(ColumnValue(statement.get(), c));
        if (editable)
            row.rowId = sqlite3_column_int64(statement.get(), visibleColumns);
        result.append(row);
    }
    if (rc != SQLITE_DONE)
        return Fail(ErrorText(db));

    // Members are replaced only after every row was read, so a failed load leaves the set as empty
    // as Reset made it.
    columns = names;
    rows = result;
    table = editableTable;
    // Starts on the first row, or at -1 (end of data) when there is none.
    current = rows.isEmpty() ? -1 : 0;
    return true;
}

void Recordset::Close()
{
    FinishPendingRow();
    Reset();
}

bool Recordset::HasCurrentRow() const
{
    // Deleted rows stay in rows with a flag, so positions stay stable; a row marked deleted is not
    // treated as current.
    return current >= 0 && current < int(rows.size()) && !rows.at(current).deleted;
}

bool Recordset::First()
{
    // Moving stores a pending edit first; the result is false if that failed, even when the move
    // itself worked.
    const bool stored = FinishPendingRow();
    current = -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!rows.at(i).deleted) {
            current = i;
            break;
        }
    }
    // With no live row, the position goes past the end, so EndOfData is true.
    if (current < 0)
        current = int(rows.size());
    return stored && HasCurrentRow();
}

bool Recordset::Last()
{
    const bool stored = FinishPendingRow();
    current = int(rows.size());
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (!rows.at(i).deleted) {
            current = i;
            break;
        }
    }
    return stored && HasCurrentRow();
}

bool Recordset::Next()
{
    if (EndOfData())
        return false;
    const bool stored = FinishPendingRow();
    if (current < 0 || current >= int(rows.size()))
        return false; // a dropped new row may have moved the position
    int next = current + 1;
    // Skips rows marked deleted; past the last row the position is rows.size().
    while (next < int(rows.size()) && rows.at(next).deleted)
        ++next;
    current = next;
    return stored && HasCurrentRow();
}

bool Recordset::EndOfData() const
{
    // Both -1, after an empty load, and rows.size() count as end of data.
    return current < 0 || current >= int(rows.size());
}

int Recordset::RecordCount() const
{
    // Counts live rows, including an added row not yet stored.
    return int(
        std::count_if(rows.cbegin(), rows.cend(), [](const Row &row) { return !row.deleted; }));
}

QStringList Recordset::ColumnNames() const
{
    return columns;
}

int Recordset::ColumnIndex(const QString &column) const
{
    // Compares without regard to case, and the first match wins when names repeat.
    for (int i = 0; i < int(columns.size()); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariant *Recordset::CurrentValue(const QString &column) const
{
    if (!HasCurrentRow())
        return nullptr;
    const int index = ColumnIndex(column);
    if (index < 0)
        return nullptr;
    return &rows.at(current).values.at(index);
}

QString Recordset::ReadText(const QString &column) const
{
    const QVariant *value = CurrentValue(column);
    // No row, no such column or NULL all read as an empty string.
    if (!value || !value->isValid())
        return QString(QLatin1String(""));
    switch (value->metaType().id()) {
    case QMetaType::LongLong:
        return QString::number(value->toLongLong());
    case QMetaType::Double:
        // Reals are turned into text through NumberToText rather than QVariant's own conversion.
        return NumberToText(value->toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value->toByteArray());
    default:
        return value->toString();
    }
}

qint64 Recordset::ReadWhole(const QString &column) const
{
    const QVariant *value = CurrentValue(column);
    if (!value || !value->isValid())
        return 0;
    switch (value->metaType().id()) {
    case QMetaType::LongLong:
        return value->toLongLong();
    case QMetaType::Double: {
        const double real = value->toDouble();
        // Reals outside the qint64 range, and NaN, for which both comparisons fail, read as 0.
        // Others are cut toward zero: 2.9 reads 2 and -2.9 reads -2.
        if (!(real > double(std::numeric_limits<qint64>::min())
              && real < double(std::numeric_limits<qint64>::max())))
            return 0;
        return qint64(real); // toward zero
    }
    default:
        // Text and blobs are parsed from their text through TextToWhole.
        return TextToWhole(ReadText(column));
    }
}

double Recordset::ReadReal(const QString &column) const
{
    const QVariant *value = CurrentValue(column);
    if (!value || !value->isValid())
        return 0;
    switch (value->metaType().id()) {
    case QMetaType::LongLong:
        return double(value->toLongLong());
    case QMetaType::Double:
        return value->toDouble();
    default:
        return TextToNumber(ReadText(column));
    }
}

std::optional<QDateTime> Recordset::ReadDateTime(const QString &column) const
{
    const QVariant *value = CurrentValue(column);
    // Only text values are read as moments, the form StorableValue stores them in; a number gives
    // no value.
    if (!value || !value->isValid() || value->metaType().id() != QMetaType::QString)
        return std::nullopt;
    return ReadStoredDateTime(value->toString());
}

bool Recordset::AddRow()
{
    lastError.clear();
    if (table.isEmpty())
        return Fail(QStringLiteral("the result of a query cannot be edited"));
    if (!Handle())
        return Fail(QStringLiteral("the connection is closed"));
    FinishPendingRow();
    Row row;
    // The new row starts with every value NULL and goes at the end. The old position is kept, so
    // discarding the row returns there.
    row.values.resize(columns.size());
    rows.append(row);
    positionBeforeAdd = current;
    current = int(rows.size()) - 1;
    rowIsNew = true;
    rowChanged = true;
    changedColumns.clear();
    originalValues.clear();
    return true;
}

bool Recordset::WriteField(const QString &column, const QVariant &value)
{
    lastError.clear();
    if (table.isEmpty())
        return Fail(QStringLiteral("the result of a query cannot be edited"));
    if (!HasCurrentRow())
        return Fail(QStringLiteral("no current row"));
    const int index = ColumnIndex(column);
    if (index < 0)
        return Fail(QStringLiteral("no such column: %1").arg(column));
    const std::optional<QVariant> stored = StorableValue(value);
    if (!stored)
        return Fail(QStringLiteral("the value cannot be stored"));
    Row &row = rows[current];
    // The first change to a row keeps its old values, so DiscardPendingRow can put them back.
    if (!rowChanged) {
        originalValues = row.values;
        rowChanged = true;
    }
    row.values[index] = *stored;
    // Only written columns go into the UPDATE or INSERT, and a column written twice is listed
    // once.
    if (!changedColumns.contains(index))
        changedColumns.append(index);
    return true;
}

bool Recordset::Save()
{
    lastError.clear();
    if (table.isEmpty())
        return Fail(QStringLiteral("the result of a query cannot be edited"));
    if (!HasCurrentRow())
        return Fail(QStringLiteral("no current row"));
    // A failed save keeps the change, so that it can be corrected and saved again.
    return StorePendingRow();
}

bool Recordset::ReloadRow(Row &row)
{
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));
    Statement statement = Prepare(
        db, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(QuoteIdentifier(table)),
        lastError);
    if (!statement || !BindAll(db, statement.get(), {row.rowId}, lastError))
        return false;
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return Fail(QStringLiteral("the row is no longer in the table"));
    // Reads no more columns than the row holds, so a table that gained columns since loading does
    // not overrun it.
    const int count = std::min(sqlite3_column_count(statement.get()), int(row.values.size()));
    for (int c = 0; c < count; ++c)
        row.values[c] = ColumnValue(statement.get(), c);
    return true;
}

bool Recordset::StorePendingRow()
{
    if (!rowChanged)
        return true;
    if (!HasCurrentRow() || table.isEmpty())
        return Fail(QStringLiteral("no current row"));
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));
    Row &row = rows[current];

    QStringList names;
    QVariantList values;
    for (const int index : std::as_const(changedColumns)) {
        names.append(QuoteIdentifier(columns.at(index)));
        const QVariant &value = row.values.at(index);
        // NULL is passed as a typed null: an invalid QVariant would fail the statement.
        values.append(value.isValid() ? value : QVariant(QMetaType(QMetaType::QString)));
    }

    int changes = 0;
    qint64 insertId = 0;
    // A new row with no written column is inserted with the table's defaults; otherwise there is
    // one ? per written column.
    if (rowIsNew) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(table));
        } else {
            QStringList marks;
            for (int i = 0; i < int(names.size()); ++i)
                marks.append(QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QuoteIdentifier(table), names.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        }
        if (!Run(db, sql, values, lastError, &changes, &insertId))
            return false;
        // The new rowid lets the row be updated, reloaded and deleted later.
        row.rowId = insertId;
    } else if (!names.isEmpty()) {
        QStringList assignments;
        for (const QString &name : std::as_const(names))
            assignments.append(name + QStringLiteral(" = ?"));
        values.append(row.rowId);
        const QString sql
            = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                  .arg(QuoteIdentifier(table), assignments.join(QStringLiteral(", ")));
        if (!Run(db, sql, values, lastError, &changes))
            return false;
        // The rowid matched nothing, e.g. because the row was deleted elsewhere; the pending
        // change is kept.
        if (changes == 0)
            return Fail(QStringLiteral("the row is no longer in the table"));
    }
    rowChanged = false;
    rowIsNew = false;
    changedColumns.clear();
    originalValues.clear();
    // The stored row as the database holds it: defaults filled in, values converted.
    ReloadRow(row);
    return true;
}

void Recordset::DiscardPendingRow()
{
    if (!rowChanged)
        return;
    // An unsaved new row is removed, and the position goes back to where AddRow found it.
    if (rowIsNew) {
        if (current >= 0 && current < int(rows.size()))
            rows.removeAt(current);
        current = positionBeforeAdd;
    } else if (current >= 0 && current < int(rows.size())
               && originalValues.size() == rows.at(current).values.size()) {
        // Otherwise the values kept by the first WriteField are put back.
        rows[current].values = originalValues;
    }
    rowChanged = false;
    rowIsNew = false;
    changedColumns.clear();
    originalValues.clear();
}

// Called by First, Last, Next, Open, OpenWhere, Close and AddRow. A pending edit is stored, or
// dropped if storing fails, and the store error stays in lastError.
bool Recordset::FinishPendingRow()
{
    if (!rowChanged)
        return true;
    if (StorePendingRow())
        return true;
    const QString error = lastError;
    DiscardPendingRow();
    lastError = error;
    return false;
}

bool Recordset::Delete(bool allRows)
{
    lastError.clear();
    if (table.isEmpty())
        return Fail(QStringLiteral("the result of a query cannot be edited"));
    if (!HasCurrentRow())
        return Fail(QStringLiteral("no current row"));
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));

    const QString sql
        = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdentifier(table));
    // For one row, it is deleted by rowid and then marked deleted, so moves skip it.
    if (!allRows) {
        if (rowIsNew) {
            // A row never stored goes without a statement.
            rowChanged = false;
            rowIsNew = false;
            changedColumns.clear();
            rows[current].deleted = true;
            return true;
        }
        int changes = 0;
        if (!Run(db, sql, {rows.at(current).rowId}, lastError, &changes))
            return false;
        // Any pending edit of the deleted row is dropped rather than stored.
        DiscardPendingRow();
        rows[current].deleted = true;
        // The row stays marked deleted even when no row matched, and the error is still reported.
        if (changes == 0)
            return Fail(QStringLiteral("the row is no longer in the table"));
        return true;
    }

    DiscardPendingRow();
    // All rows or none: the deletes run inside a savepoint of their own.
    if (!RunFixed(db, "SAVEPOINT recordset_delete"))
        return Fail(ErrorText(db));
    // Only the rows loaded into this set are deleted, not the table's other rows.
    for (const Row &row : std::as_const(rows)) {
        // Rows already deleted, or with rowId 0, are skipped.
        if (row.deleted || row.rowId == 0)
            continue;
        if (!Run(db, sql, {row.rowId}, lastError)) {
            const QString error = lastError;
            RunFixed(db, "ROLLBACK TO recordset_delete");
            RunFixed(db, "RELEASE recordset_delete");
            return Fail(error);
        }
    }
    // If the release fails, the deletes are undone as well, so the table keeps all its rows.
    if (!RunFixed(db, "RELEASE recordset_delete")) {
        const QString error = ErrorText(db);
        RunFixed(db, "ROLLBACK TO recordset_delete");
        RunFixed(db, "RELEASE recordset_delete");
        return Fail(error);
    }
    for (Row &row : rows)
        row.deleted = true;
    // Every row is now deleted, so the position goes past the end.
    current = int(rows.size());
    return true;
}

QString Recordset::LastError() const
{
    return lastError;
}
