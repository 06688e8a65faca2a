/*
 * Wraps the SQLite (SQLCipher) C interface for the rest of the data layer. OpenPhysical opens and
 * keys a file as a PhysicalDatabase, reusing one already open by the same thread for the same file
 * and key through a registry of weak pointers. Each PhysicalDatabase keeps a cache of prepared
 * statements keyed by SQL text. PrepareKept lends a cached or newly prepared statement as a
 * KeptStatement, whose reset gives it back, resetting it and evicting the least recently returned
 * entry when the cache is full. StorableValue, BindAll and ColumnValue convert between QVariant
 * and SQLite values, and Run steps a statement to its end.
 */
#include "data/SqliteAccess.h"

#include <mutex>

#include "data/DateTimeText.h"
#include "data/NumberText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

// Setting db to null also makes GiveBackStatement finalize statements returned later instead of
// caching them, and makes PruneRegistry drop this database.
void PhysicalDatabase::CloseHandle()
{
    const std::lock_guard lock(statementMutex);
    for (const Kept &kept : std::as_const(keptStatements))
        sqlite3_finalize(kept.statement);
    keptStatements.clear();
    // Statements still in use leave the handle open until they are given back and finalized.
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

// The statement is removed from the cache while lent out, so two users of the same SQL never share
// one; a second user meanwhile gets null and prepares its own.
sqlite3_stmt *PhysicalDatabase::TakeKeptStatement(const QString &sql)
{
    const std::lock_guard lock(statementMutex);
    const auto kept = keptStatements.constFind(sql);
    if (kept == keptStatements.cend())
        return nullptr;
    sqlite3_stmt *statement = kept->statement;
    keptStatements.erase(kept);
    return statement;
}

// When a copy of the same SQL is already cached, because two were lent at once, or the handle is
// closed, the returned statement is finalized instead of kept.
void PhysicalDatabase::GiveBackStatement(const QString &sql, sqlite3_stmt *statement)
{
    if (!statement)
        return;
    const std::lock_guard lock(statementMutex);
    if (!db || keptStatements.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    // The reset ends the statement's read of the file; the cleared parameters free the values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // When the cache is full, the entry with the smallest lastUse, the one given back longest ago,
    // is finalized to make room; the scan is linear over the cache.
    if (keptStatements.size() >= keptStatementLimit) {
        auto oldest = keptStatements.begin();
        for (auto kept = keptStatements.begin(); kept != keptStatements.end(); ++kept) {
            if (kept->lastUse < oldest->lastUse)
                oldest = kept;
        }
        sqlite3_finalize(oldest->statement);
        keptStatements.erase(oldest);
    }
    // uses grows by one on each give-back, so lastUse orders the entries by the time of their
    // return.
    keptStatements.insert(sql, Kept{statement, ++uses});
}

int PhysicalDatabase::KeptStatementCount()
{
    const std::lock_guard lock(statementMutex);
    return int(keptStatements.size());
}

namespace sqliteaccess {

// Takes over a statement to give back to physical under sql when this object is reset or
// destroyed.
KeptStatement::KeptStatement(std::shared_ptr<PhysicalDatabase> physical, QString sql,
                             sqlite3_stmt *statement)
    : physical(std::move(physical)), sql(std::move(sql)), statement(statement)
{ }

KeptStatement::~KeptStatement()
{
    reset();
}

// The other object's statement is set to null, so its destructor gives nothing back.
KeptStatement::KeptStatement(KeptStatement &&other) noexcept
    : physical(std::move(other.physical))
    , sql(std::move(other.sql))
    , statement(std::exchange(other.statement, nullptr))
{ }

// This object's own statement is given back first, then the other's is taken over.
KeptStatement &KeptStatement::operator=(KeptStatement &&other) noexcept
{
    if (this != &other) {
        reset();
        physical = std::move(other.physical);
        sql = std::move(other.sql);
        statement = std::exchange(other.statement, nullptr);
    }
    return *this;
}

// Without a physical database there is no cache to return to, so the statement is finalized.
// Afterwards the object holds nothing, and a second reset does nothing.
void KeptStatement::reset()
{
    if (statement) {
        if (physical)
            physical->GiveBackStatement(sql, statement);
        else
            sqlite3_finalize(statement);
    }
    statement = nullptr;
    physical.reset();
    sql.clear();
}

// Never destroyed: units in static objects may still end after it would have been.
std::vector<std::weak_ptr<PhysicalDatabase>> &Registry()
{
    // Weak pointers let the registry find open databases without keeping any alive; expired
    // entries are removed by PruneRegistry.
    static auto *registry = new std::vector<std::weak_ptr<PhysicalDatabase>>;
    return *registry;
}

std::recursive_mutex &RegistryMutex()
{
    // Recursive, because OpenPhysical holds it while PruneRegistry locks it again.
    static auto *mutex = new std::recursive_mutex;
    return *mutex;
}

// Drops entries whose database is gone or whose handle has been closed, so OpenPhysical only
// reuses live handles.
void PruneRegistry()
{
    const std::lock_guard lock(RegistryMutex());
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
    // sqlite3_open_v2 leaves the handle null only when it cannot allocate one, hence the
    // out-of-memory text.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

QByteArray KeyDigest(const QString &password)
{
    // Open databases are compared by this SHA-256 digest rather than by the password text, which
    // is not stored in them.
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// Device and inode identify a file whatever path spelling reached it; false when stat fails,
// leaving the outputs untouched.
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

// Embedded double quotes are doubled: a"b becomes "a""b".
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
    // Text that is only blanks or a comment prepares with SQLITE_OK but yields no statement.
    if (!statement) {
        error = QStringLiteral("no statement");
        return {};
    }
    // Only semicolons and blanks may follow: "SELECT 1; ;" is accepted, "SELECT 1; DELETE FROM t"
    // is refused.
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

// The cache is keyed by the exact SQL text, so the same query spelled with other blanks is cached
// separately.
KeptStatement PrepareKept(const std::shared_ptr<PhysicalDatabase> &physical, const QString &sql,
                          QString &error)
{
    if (!physical || !physical->db) {
        error = QStringLiteral("the connection is closed");
        return {};
    }
    if (sqlite3_stmt *kept = physical->TakeKeptStatement(sql))
        return KeptStatement(physical, sql, kept);
    Statement prepared = Prepare(physical->db, sql, error);
    if (!prepared)
        return {};
    return KeptStatement(physical, sql, prepared.release());
}

// The form in which a value is bound and kept in a result: text, integer, real, blob, or an
// invalid QVariant for NULL. No value when it cannot be bound.
std::optional<QVariant> StorableValue(const QVariant &value)
{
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
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        if (whole > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(whole));
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? QVariant(StoredDateTime(moment)) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(StoredDateTime(QDateTime(date, QTime(0, 0)))) : QVariant();
    }
    default:
        return std::nullopt;
    }
}

// Accepts only the forms StorableValue produces. SQLITE_TRANSIENT makes SQLite copy the data,
// since the local text and bytes end with this call; the text length is in bytes, two per UTF-16
// unit.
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
    // SQLite counts a numbered parameter by its highest index, so "?1 = ?1" takes one value and
    // "?3" alone takes three.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != int(parameters.size())) {
        error = QStringLiteral("the statement takes %1 parameters, %2 given")
                    .arg(expected)
                    .arg(parameters.size());
        return false;
    }
    // Values bind by position: parameters[0] goes to ?1.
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

QVariant ColumnValue(sqlite3_stmt *statement, int column)
{
    // NULL gives an invalid QVariant, which ReadText shows as an empty text.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const void *text = sqlite3_column_text16(statement, column);
        const int bytes = sqlite3_column_bytes16(statement, column);
        if (!text)
            return QVariant(QString(QLatin1String("")));
        // The byte count is halved to get UTF-16 units.
        return QVariant(QString(static_cast<const QChar *>(text), bytes / 2));
    }
    case SQLITE_BLOB: {
        const void *blob = sqlite3_column_blob(statement, column);
        const int bytes = sqlite3_column_bytes(statement, column);
        // An empty blob comes back as a null pointer, so its size is taken as 0.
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
bool Run(const std::shared_ptr<PhysicalDatabase> &physical, const QString &sql,
         const QVariantList &parameters, QString &error, int *changes, qint64 *insertId)
{
    const KeptStatement statement = PrepareKept(physical, sql, error);
    if (!statement)
        return false;
    sqlite3 *db = physical->db;
    if (!BindAll(db, statement.get(), parameters, error))
        return false;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE) {
        error = ErrorText(db);
        return false;
    }
    const bool writes = !sqlite3_stmt_readonly(statement.get());
    if (changes)
        *changes = writes ? sqlite3_changes(db) : 0;
    if (insertId)
        *insertId = sqlite3_last_insert_rowid(db);
    return true;
}

// Runs fixed internal SQL that takes no parameters; the caller reads the error through ErrorText.
bool RunFixed(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// True only for an open handle on a non-empty regular file with the same device, inode and key
// digest; an empty path or failing stat is false.
bool IsSameOpenFile(const PhysicalDatabase &physical, const QString &filePath,
                    const QString &password)
{
    struct stat status
    {
    };
    if (!physical.db || filePath.isEmpty()
        || ::stat(QFile::encodeName(filePath).constData(), &status) != 0)
        return false;
    return S_ISREG(status.st_mode) && status.st_size > 0 && status.st_dev == physical.device
        && status.st_ino == physical.inode && physical.keyDigest == KeyDigest(password);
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
        // A symbolic link counts as present even when its target is missing, so a new database is
        // never created through a link.
        if (info.exists() || info.isSymLink()) {
            error = QStringLiteral("the database file exists already");
            return {};
        }
        if (password.isEmpty()) {
            error = QStringLiteral("a new database needs a password");
            return {};
        }
        if (!QDir().mkpath(info.absolutePath())) {
            error = QStringLiteral("the database folder cannot be created");
            return {};
        }
    } else {
        if (!info.isFile()) {
            error = QStringLiteral("the database file does not exist");
            return {};
        }
        // An empty file would open as a new database instead of failing, hence the refusal.
        if (info.size() == 0) {
            // SQLite would take an empty file for an empty database.
            error = QStringLiteral("the file is not a database");
            return {};
        }
    }

    // A new database may be made on a worker while the program opens others.
    const std::lock_guard lock(RegistryMutex());
    const QByteArray digest = KeyDigest(password);
    dev_t device = 0;
    ino_t inode = 0;
    if (!create) {
        const QString canonical = info.canonicalFilePath();
        if (!FileIdentity(canonical, device, inode)) {
            error = QStringLiteral("the database file cannot be read");
            return {};
        }
        // Dead or closed entries are removed first, so only live handles can be returned.
        PruneRegistry();
        for (const auto &entry : Registry()) {
            const auto physical = entry.lock();
            // Reuse needs the same owning thread, path, key digest, device and inode; an open file
            // replaced by another at the same path has a new inode and is not reused.
            if (physical && physical->owner == std::this_thread::get_id() && physical->db
                && physical->canonicalPath == canonical && physical->keyDigest == digest
                && physical->device == device && physical->inode == inode)
                return physical;
        }
    }

    auto physical = std::make_shared<PhysicalDatabase>();
    // A new file has no canonical path until it exists, so its absolute path is used.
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
    // The key is set before anything is read; a wrong key only shows at the schema read that
    // follows.
    if (sqlite3_key(physical->db, key.constData(), int(key.size())) != SQLITE_OK) {
        error = ErrorText(physical->db);
        physical->CloseHandle();
        return {};
    }
    // A locked file is retried for busyTimeoutMs instead of failing at once.
    sqlite3_busy_timeout(physical->db, busyTimeoutMs);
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
            // The file just created is removed, so a failed creation leaves nothing behind.
            QFile::remove(openPath);
            return {};
        }
        // The identity can be taken only now, after the first write made the file exist.
        if (!FileIdentity(openPath, device, inode)) {
            error = QStringLiteral("the new database file cannot be found");
            physical->CloseHandle();
            return {};
        }
    }
    physical->canonicalPath = QFileInfo(openPath).canonicalFilePath();
    physical->keyDigest = digest;
    physical->device = device;
    physical->inode = inode;
    // Registered only after every check passed, so a failed open is never reused.
    Registry().push_back(physical);
    return physical;
}

} // namespace sqliteaccess
