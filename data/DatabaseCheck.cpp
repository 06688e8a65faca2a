/*
 * Runs SQLite's quick check in two ways: through a connected DatabaseConnection by way of a
 * Recordset, or on a private handle opened with the key, which may run on a worker thread and be
 * stopped through a std::stop_token. Both collect the check's result lines and hand them to
 * ChecksOk, which accepts only the single line "ok" and logs anything else. The private path tests
 * the token before it judges how the last step ended, so a stop reads as Stopped rather than as
 * damage.
 */
#include "data/DatabaseCheck.h"

#include "data/DataLog.h"
#include "data/Database.h"
#include "data/SqliteAccess.h"

#include <QFile>
#include <QStringList>

namespace {

// Reports the lines of the check: "ok" alone is a whole file.
bool ChecksOk(const QStringList &lines)
{
    // Only exactly one line "ok" passes: no rows at all fails, and so does "ok" followed by
    // further lines.
    if (lines == QStringList{QStringLiteral("ok")})
        return true;
    qCWarning(lcData).noquote() << "database check found damage:" << lines.join(u'\n');
    return false;
}

struct HandleCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

// SQLite calls this every few thousand steps of the check; non-zero interrupts it.
int StopWhenAsked(void *token)
{
    return static_cast<const std::stop_token *>(token)->stop_requested() ? 1 : 0;
}

} // namespace

bool DatabaseIsIntact(DatabaseConnection &connection)
{
    Recordset result;
    result.Bind(&connection);
    if (!result.Open(QStringLiteral("PRAGMA quick_check"))) {
        qCWarning(lcData) << "database check failed:" << result.LastError();
        return false;
    }
    QStringList lines;
    // Each row of quick_check is one line of its report, read from the first column by that
    // column's name.
    for (; !result.EndOfData(); result.Next())
        lines << result.ReadText(result.ColumnNames().value(0));
    result.Close();
    return ChecksOk(lines);
}

DatabaseFileCheck CheckDatabaseFile(const QString &filePath, const QString &password,
                                    std::stop_token stop)
{
    using namespace sqliteaccess;
    sqlite3 *opened = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &opened,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is wrapped before rc is tested because sqlite3_open_v2 can return a handle even
    // when it fails; every return below then closes it.
    const std::unique_ptr<sqlite3, HandleCloser> db(opened);
    if (rc != SQLITE_OK) {
        qCWarning(lcData) << "database check failed:" << ErrorText(db.get());
        return DatabaseFileCheck::Damaged;
    }
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(db.get(), key.constData(), int(key.size())) != SQLITE_OK) {
        qCWarning(lcData) << "database check failed:" << ErrorText(db.get());
        return DatabaseFileCheck::Damaged;
    }
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    // The callback gets the address of the by-value stop parameter, which lives until this
    // function returns, so the pointer stays valid for the whole check; it is asked every 10000
    // engine steps.
    sqlite3_progress_handler(db.get(), 10000, StopWhenAsked, &stop);

    QString error;
    const Statement statement = Prepare(db.get(), QStringLiteral("PRAGMA quick_check"), error);
    QStringList lines;
    // A failed Prepare leaves statement empty; SQLITE_ERROR then skips the loop and reaches the
    // damaged branch with the prepare's error text.
    int step = statement ? sqlite3_step(statement.get()) : SQLITE_ERROR;
    for (; step == SQLITE_ROW; step = sqlite3_step(statement.get()))
        lines << ColumnValue(statement.get(), 0).toString();
    // Tested before the step result because an interrupted check ends with an error code, not
    // SQLITE_DONE, which would otherwise be reported as damage.
    if (stop.stop_requested())
        return DatabaseFileCheck::Stopped;
    if (step != SQLITE_DONE) {
        qCWarning(lcData) << "database check failed:"
                          << (error.isEmpty() ? ErrorText(db.get()) : error);
        return DatabaseFileCheck::Damaged;
    }
    return ChecksOk(lines) ? DatabaseFileCheck::Intact : DatabaseFileCheck::Damaged;
}
