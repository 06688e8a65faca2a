#pragma once

// Internal to the database layer: the shared SQLCipher handles and the statement helpers that
// the connection and recordset code use.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One open SQLCipher handle, shared by every logical unit of one thread on the same file and
// key. A unit connected on another thread (a worker's) gets a handle of its own: the units of
// a handle see and join each other's transactions and share its savepoint bookkeeping, and
// only its own thread may close it.
//
// The handle keeps the statements it has prepared, by their SQL text, for the next run of the
// same text (the floor's refresh runs the same few every minute): a statement in use is taken
// out of the keeping and given back reset, with its parameters cleared, so that a kept
// statement holds no lock and no bound value. A statement text in use twice at once (a query
// run again from inside its own row callback, or on another thread) is prepared a second time.
// Closing the handle finalizes the kept statements; one given back after that is finalized.
struct PhysicalDatabase
{
    sqlite3 *db = nullptr;
    QString canonicalPath;
    QByteArray keyDigest; // identifies the key without keeping the password
    dev_t device = 0; // the file's identity, so a replaced file is opened anew
    ino_t inode = 0;
    int savepointDepth = 0;
    std::thread::id owner = std::this_thread::get_id(); // the thread that opened the handle

    PhysicalDatabase() = default;
    PhysicalDatabase(const PhysicalDatabase &) = delete;
    PhysicalDatabase &operator=(const PhysicalDatabase &) = delete;
    ~PhysicalDatabase() { CloseHandle(); }

    // Finalizes the kept statements and closes the handle; db is nullptr afterwards.
    void CloseHandle();

    // A kept statement for the text, taken out of the keeping; nullptr when none is kept.
    sqlite3_stmt *TakeKeptStatement(const QString &sql);
    // Resets the statement, clears its parameters and keeps it for the text; a closed handle,
    // or a statement already kept for the text, finalizes it instead. The least recently used
    // statement goes when more than keptStatementLimit are kept.
    void GiveBackStatement(const QString &sql, sqlite3_stmt *statement);
    // How many statements are kept now.
    int KeptStatementCount();

    static constexpr int keptStatementLimit = 64;

private:
    struct Kept
    {
        sqlite3_stmt *statement = nullptr;
        quint64 lastUse = 0;
    };
    std::mutex statementMutex; // guards db's closing and the kept statements
    QHash<QString, Kept> keptStatements;
    quint64 uses = 0;
};

namespace sqliteaccess {

inline constexpr int busyTimeoutMs = 5000;

struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A statement of a physical handle, prepared anew or taken from the handle's kept statements;
// it goes back to them when it ends. It keeps the handle's object alive meanwhile.
class KeptStatement
{
public:
    KeptStatement() = default;
    KeptStatement(std::shared_ptr<PhysicalDatabase> physical, QString sql, sqlite3_stmt *statement);
    ~KeptStatement();
    KeptStatement(KeptStatement &&other) noexcept;
    KeptStatement &operator=(KeptStatement &&other) noexcept;
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    sqlite3_stmt *get() const { return statement; }
    explicit operator bool() const { return statement != nullptr; }
    // Gives the statement back now.
    void reset();

private:
    std::shared_ptr<PhysicalDatabase> physical;
    QString sql;
    sqlite3_stmt *statement = nullptr;
};

// Every physical handle opened and still alive, of every thread.
std::vector<std::weak_ptr<PhysicalDatabase>> &Registry();
void PruneRegistry();
// Held while the registry is read or changed (recursively).
std::recursive_mutex &RegistryMutex();
QString ErrorText(sqlite3 *db);
QString QuoteIdentifier(const QString &name);
Statement Prepare(sqlite3 *db, const QString &sql, QString &error);
// Prepare on an open physical handle, through its kept statements.
KeptStatement PrepareKept(const std::shared_ptr<PhysicalDatabase> &physical, const QString &sql,
                          QString &error);
// The value as it is stored, or nothing when it cannot be bound.
std::optional<QVariant> StorableValue(const QVariant &value);
bool BindAll(sqlite3 *db, sqlite3_stmt *statement, const QVariantList &parameters, QString &error);
QVariant ColumnValue(sqlite3_stmt *statement, int column);
QString ColumnName(sqlite3_stmt *statement, int column);
bool Run(const std::shared_ptr<PhysicalDatabase> &physical, const QString &sql,
         const QVariantList &parameters, QString &error, int *changes = nullptr,
         qint64 *insertId = nullptr);
bool RunFixed(sqlite3 *db, const char *sql);
// Whether the file at filePath (a regular file, not empty) is still the one the open handle
// was opened on, and password its key.
bool IsSameOpenFile(const PhysicalDatabase &physical, const QString &filePath,
                    const QString &password);
std::shared_ptr<PhysicalDatabase> OpenPhysical(const QString &filePath, const QString &password,
                                               bool create, QString &error);

} // namespace sqliteaccess
