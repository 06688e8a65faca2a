#pragma once

// Internal to the database layer: the shared SQLCipher handles and the statement helpers that
// the connection and recordset code use.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// One open SQLCipher handle, shared by every logical unit on the same file and key.
struct PhysicalDatabase
{
    sqlite3 *db = nullptr;
    QString canonicalPath;
    QByteArray keyDigest; // identifies the key without keeping the password
    dev_t device = 0; // the file's identity, so a replaced file is opened anew
    ino_t inode = 0;
    int savepointDepth = 0;

    PhysicalDatabase() = default;
    PhysicalDatabase(const PhysicalDatabase &) = delete;
    PhysicalDatabase &operator=(const PhysicalDatabase &) = delete;
    ~PhysicalDatabase() { CloseHandle(); }

    void CloseHandle()
    {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }
};

namespace sqliteaccess {

inline constexpr int busyTimeoutMs = 5000;
inline const QString hiddenRowIdColumn = QStringLiteral("__recordset_rowid__");

struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Every physical handle opened and still alive.
std::vector<std::weak_ptr<PhysicalDatabase>> &Registry();
void PruneRegistry();
// Held while the registry is read or changed (recursively).
std::recursive_mutex &RegistryMutex();
QString ErrorText(sqlite3 *db);
QString QuoteIdentifier(const QString &name);
Statement Prepare(sqlite3 *db, const QString &sql, QString &error);
// The value as it is stored, or nothing when it cannot be bound.
std::optional<QVariant> StorableValue(const QVariant &value);
bool BindAll(sqlite3 *db, sqlite3_stmt *statement, const QVariantList &parameters, QString &error);
QVariant ColumnValue(sqlite3_stmt *statement, int column);
QString ColumnName(sqlite3_stmt *statement, int column);
bool Run(sqlite3 *db, const QString &sql, const QVariantList &parameters, QString &error,
         int *changes = nullptr, qint64 *insertId = nullptr);
bool RunFixed(sqlite3 *db, const char *sql);
std::shared_ptr<PhysicalDatabase> OpenPhysical(const QString &filePath, const QString &password,
                                               bool create, QString &error);

} // namespace sqliteaccess
