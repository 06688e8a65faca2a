/*
 * Loads the whole result of a table or a query into memory at once, then lets callers walk it row
 * by row and read named columns as text, whole numbers, reals or date-times. Bind ties the
 * recordset to a DatabaseConnection and to a weak pointer on its alive token, so each open first
 * checks that the connection still exists and has a handle. Open and OpenWhere find a table's real
 * name through one kept lookup statement. Both then go through Load, which takes a kept statement,
 * binds the parameters, steps to the end and installs the names and rows only when every row was
 * read. The read methods never touch the database; they convert the stored QVariant of the current
 * row.
 */
#include "data/DataLog.h"
#include "data/Database.h"
#include "data/SqliteAccess.h"

#include "data/DateTimeText.h"
#include "data/NumberText.h"

#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

#include <limits>

using namespace sqliteaccess;

namespace {

// The real name of a table, in any letter case.
const QString tableLookup = QStringLiteral(
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");

} // namespace

// ---------------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset() = default;

Recordset::~Recordset() = default;

// Passing null unbinds. Keeping a weak pointer on the connection's alive token lets Handle tell
// when that connection has since been destroyed.
void Recordset::Bind(DatabaseConnection *newConnection)
{
    connection = newConnection;
    connectionAlive
        = newConnection ? std::weak_ptr<int>(newConnection->alive) : std::weak_ptr<int>();
}

// Null when unbound or when the alive token has expired; otherwise whatever the connection
// reports, which is null while it is closed.
sqlite3 *Recordset::Handle() const
{
    if (!connection || connectionAlive.expired())
        return nullptr;
    return connection->Handle();
}

// Gives the shared physical database only when Handle finds a live handle, so nothing is prepared
// on a closed or vanished connection.
std::shared_ptr<PhysicalDatabase> Recordset::Physical() const
{
    if (!Handle())
        return nullptr;
    return connection->physical;
}

// Returns false so that every failing path can end with return Fail(...), leaving the message for
// LastError.
bool Recordset::Fail(const QString &message)
{
    lastError = message;
    qCWarning(lcData).noquote() << "recordset:" << message;
    return false;
}

// With current at -1, EndOfData is true and every read gives its empty value until a load
// succeeds.
void Recordset::Reset()
{
    columns.clear();
    rows.clear();
    current = -1;
}

// The old result and error are cleared first, so a failed open leaves an empty recordset and
// LastError says why.
bool Recordset::Open(const QString &tableOrQuery, const QVariantList &parameters)
{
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
    // For example, 设置 matches the first group (\w takes Unicode letters), "[a b]" matches the
    // second and gives "a b", while "SELECT 1" has a blank, does not match and is run as a query.
    const QRegularExpressionMatch match = identifier.match(text);
    if (match.hasMatch()) {
        QString name;
        // Only the group of the quoting actually used captures, so the first non-empty capture is
        // the name.
        for (int group = 1; group <= 4 && name.isEmpty(); ++group)
            name = match.captured(group);
        KeptStatement statement = PrepareKept(Physical(), tableLookup, lastError);
        if (!statement || !BindAll(db, statement.get(), {name}, lastError))
            return Fail(lastError);
        // A single word that names no table falls through and is run as SQL text.
        if (sqlite3_step(statement.get()) == SQLITE_ROW) {
            const QString tableName = ColumnValue(statement.get(), 0).toString();
            // Giving the lookup statement back now returns it to the cache before Load takes
            // another statement.
            statement.reset();
            if (!parameters.isEmpty())
                return Fail(QStringLiteral("a table takes no parameters"));
            // The name comes from sqlite_master, so a table found in another letter case opens
            // under its stored spelling; rowid order keeps the rows in insertion order.
            return Load(
                QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuoteIdentifier(tableName)),
                {});
        }
    }
    return Load(text, parameters);
}

// The table must exist, looked up in any letter case. The condition is wrapped in parentheses so
// it stays one expression, and orderBy defaults to rowid. For example, with a table t, condition
// "a > ?1", parameters {10} and no order, the query becomes SELECT * FROM "t" WHERE (a > ?1) ORDER
// BY rowid.
bool Recordset::OpenWhere(const QString &tableName, const QString &condition,
                          const QVariantList &parameters, const QString &orderBy)
{
    Reset();
    lastError.clear();
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));
    KeptStatement statement = PrepareKept(Physical(), tableLookup, lastError);
    if (!statement || !BindAll(db, statement.get(), {tableName.trimmed()}, lastError))
        return Fail(lastError);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return Fail(QStringLiteral("no such table: %1").arg(tableName));
    const QString realName = ColumnValue(statement.get(), 0).toString();
    statement.reset();

    QString sql = QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(realName));
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + condition + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY ")
        + (orderBy.trimmed().isEmpty() ? QStringLiteral("rowid") : orderBy);
    return Load(sql, parameters);
}

// Columns, rows and current are replaced only at the end, after every row was read.
bool Recordset::Load(const QString &sql, const QVariantList &parameters)
{
    sqlite3 *db = Handle();
    if (!db)
        return Fail(QStringLiteral("the connection is closed"));
    const KeptStatement statement = PrepareKept(Physical(), sql, lastError);
    if (!statement || !BindAll(db, statement.get(), parameters, lastError))
        return Fail(lastError);
    // A statement with no result columns, such as an UPDATE, is refused before its first step, so
    // Load never runs it.
    if (sqlite3_column_count(statement.get()) == 0)
        return Fail(QStringLiteral("the statement yields no rows"));
    // A kept statement is compiled anew by its first step when the schema has changed since
    // (a column added, for instance): its columns are read after that step.
    int rc = sqlite3_step(statement.get());
    const int columnCount = sqlite3_column_count(statement.get());

    QStringList names;
    for (int c = 0; c < columnCount; ++c)
        names.append(ColumnName(statement.get(), c));

    QVector<Row> result;
    // Each row is copied through ColumnValue: integers as qint64, reals as double, text as
    // QString, blobs as QByteArray and NULL as an invalid QVariant.
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement.get())) {
        Row row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row.append(ColumnValue(statement.get(), c));
        result.append(row);
    }
    // An error partway through discards the rows read so far; the recordset stays as Reset left
    // it.
    if (rc != SQLITE_DONE)
        return Fail(ErrorText(db));

    columns = names;
    rows = result;
    current = rows.isEmpty() ? -1 : 0;
    return true;
}

void Recordset::Close()
{
    Reset();
}

// Moves to 0 even on an empty result; EndOfData is then still true, so this returns false.
bool Recordset::First()
{
    current = 0;
    return !EndOfData();
}

// On an empty result this is 0, which is still end of data.
bool Recordset::Last()
{
    current = rows.isEmpty() ? 0 : int(rows.size()) - 1;
    return !EndOfData();
}

// Stepping past the last row leaves current equal to the row count; later calls return false
// without moving.
bool Recordset::Next()
{
    if (EndOfData())
        return false;
    ++current;
    return !EndOfData();
}

bool Recordset::EndOfData() const
{
    return current < 0 || current >= int(rows.size());
}

int Recordset::RecordCount() const
{
    return int(rows.size());
}

QStringList Recordset::ColumnNames() const
{
    return columns;
}

// When two columns share a name, for instance the two id columns of a join, the first one wins. -1
// when none matches.
int Recordset::ColumnIndex(const QString &column) const
{
    // Case folding keeps the length of UTF-16 text, so names of another length never match;
    // the same spelling matches without folding.
    for (int i = 0; i < int(columns.size()); ++i) {
        const QString &name = columns.at(i);
        if (name.size() == column.size()
            && (name == column || name.compare(column, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

// The pointer refers into rows and stays valid only until the next Open, OpenWhere or Close
// replaces them.
const QVariant *Recordset::CurrentValue(const QString &column) const
{
    if (EndOfData())
        return nullptr;
    const int index = ColumnIndex(column);
    if (index < 0)
        return nullptr;
    return &rows.at(current).at(index);
}

// A NULL value, a missing column or no current row gives an empty, non-null text. Reals go through
// NumberToText, so a stored 2.50 reads as "2.5"; blobs are decoded as UTF-8.
QString Recordset::ReadText(const QString &column) const
{
    const QVariant *value = CurrentValue(column);
    if (!value || !value->isValid())
        return QString(QLatin1String(""));
    switch (value->metaType().id()) {
    case QMetaType::LongLong:
        return QString::number(value->toLongLong());
    case QMetaType::Double:
        return NumberToText(value->toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value->toByteArray());
    default:
        return value->toString();
    }
}

// Reals are truncated toward zero (3.9 gives 3, -3.9 gives -3). The negated range test also turns
// NaN and values beyond qint64 into 0. Text goes through TextToWhole, so "1.5" gives 1 and "abc"
// gives 0.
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
        if (!(real > double(std::numeric_limits<qint64>::min())
              && real < double(std::numeric_limits<qint64>::max())))
            return 0;
        return qint64(real); // toward zero
    }
    default:
        return TextToWhole(ReadText(column));
    }
}

// NULL, a missing column or no current row gives 0; text such as "12.5" is parsed by TextToNumber,
// non-numeric text gives 0.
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

// Only a text value is parsed; an integer or real column gives no value even when it could stand
// for a time.
std::optional<QDateTime> Recordset::ReadDateTime(const QString &column) const
{
    const QVariant *value = CurrentValue(column);
    if (!value || !value->isValid() || value->metaType().id() != QMetaType::QString)
        return std::nullopt;
    return ReadStoredDateTime(value->toString());
}

QString Recordset::LastError() const
{
    return lastError;
}
