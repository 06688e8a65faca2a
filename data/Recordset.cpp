#include "data/DataLog.h"
#include "data/Database.h"
#include "data/SqliteAccess.h"

#include "data/DateTimeText.h"
#include "data/NumberText.h"

#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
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

Recordset::~Recordset()
{
    Close();
}

void Recordset::Bind(DatabaseConnection *newConnection)
{
    connection = newConnection;
    connectionAlive
        = newConnection ? std::weak_ptr<int>(newConnection->alive) : std::weak_ptr<int>();
}

sqlite3 *Recordset::Handle() const
{
    if (!connection || connectionAlive.expired())
        return nullptr;
    return connection->Handle();
}

std::shared_ptr<PhysicalDatabase> Recordset::Physical() const
{
    if (!Handle())
        return nullptr;
    return connection->physical;
}

bool Recordset::Fail(const QString &message)
{
    lastError = message;
    qCWarning(lcData).noquote() << "recordset:" << message;
    return false;
}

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
    const QRegularExpressionMatch match = identifier.match(text);
    if (match.hasMatch()) {
        QString name;
        for (int group = 1; group <= 4 && name.isEmpty(); ++group)
            name = match.captured(group);
        KeptStatement statement = PrepareKept(Physical(), tableLookup, lastError);
        if (!statement || !BindAll(db, statement.get(), {name}, lastError))
            return Fail(lastError);
        if (sqlite3_step(statement.get()) == SQLITE_ROW) {
            const QString tableName = ColumnValue(statement.get(), 0).toString();
            statement.reset();
            if (!parameters.isEmpty())
                return Fail(QStringLiteral("a table takes no parameters"));
            return Load(QStringLiteral("SELECT *, rowid AS %1 FROM %2 ORDER BY rowid")
                            .arg(QuoteIdentifier(hiddenRowIdColumn), QuoteIdentifier(tableName)),
                        {}, tableName);
        }
    }
    return Load(text, parameters, {});
}

bool Recordset::OpenWhere(const QString &tableName, const QString &condition,
                          const QVariantList &parameters, const QString &orderBy)
{
    FinishPendingRow();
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
    const KeptStatement statement = PrepareKept(Physical(), sql, lastError);
    if (!statement || !BindAll(db, statement.get(), parameters, lastError))
        return Fail(lastError);
    if (sqlite3_column_count(statement.get()) == 0)
        return Fail(QStringLiteral("the statement yields no rows"));
    // A kept statement is compiled anew by its first step when the schema has changed since
    // (a column added, for instance): its columns are read after that step.
    int rc = sqlite3_step(statement.get());
    const int columnCount = sqlite3_column_count(statement.get());
    const bool editable = !editableTable.isEmpty();
    const int visibleColumns = editable ? columnCount - 1 : columnCount;

    QStringList names;
    for (int c = 0; c < visibleColumns; ++c)
        names.append(ColumnName(statement.get(), c));

    QVector<Row> result;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement.get())) {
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

    columns = names;
    rows = result;
    table = editableTable;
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
    return current >= 0 && current < int(rows.size()) && !rows.at(current).deleted;
}

bool Recordset::First()
{
    const bool stored = FinishPendingRow();
    current = -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!rows.at(i).deleted) {
            current = i;
            break;
        }
    }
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
    while (next < int(rows.size()) && rows.at(next).deleted)
        ++next;
    current = next;
    return stored && HasCurrentRow();
}

bool Recordset::EndOfData() const
{
    return current < 0 || current >= int(rows.size());
}

int Recordset::RecordCount() const
{
    return int(
        std::count_if(rows.cbegin(), rows.cend(), [](const Row &row) { return !row.deleted; }));
}

QStringList Recordset::ColumnNames() const
{
    return columns;
}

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
    if (!rowChanged) {
        originalValues = row.values;
        rowChanged = true;
    }
    row.values[index] = *stored;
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
    const KeptStatement statement = PrepareKept(
        Physical(), QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(QuoteIdentifier(table)),
        lastError);
    if (!statement || !BindAll(db, statement.get(), {row.rowId}, lastError))
        return Fail(lastError);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return Fail(QStringLiteral("the row is no longer in the table"));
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
        if (!Run(Physical(), sql, values, lastError, &changes, &insertId))
            return Fail(lastError);
        row.rowId = insertId;
    } else if (!names.isEmpty()) {
        QStringList assignments;
        for (const QString &name : std::as_const(names))
            assignments.append(name + QStringLiteral(" = ?"));
        values.append(row.rowId);
        const QString sql
            = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                  .arg(QuoteIdentifier(table), assignments.join(QStringLiteral(", ")));
        if (!Run(Physical(), sql, values, lastError, &changes))
            return Fail(lastError);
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
    if (rowIsNew) {
        if (current >= 0 && current < int(rows.size()))
            rows.removeAt(current);
        current = positionBeforeAdd;
    } else if (current >= 0 && current < int(rows.size())
               && originalValues.size() == rows.at(current).values.size()) {
        rows[current].values = originalValues;
    }
    rowChanged = false;
    rowIsNew = false;
    changedColumns.clear();
    originalValues.clear();
}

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
        if (!Run(Physical(), sql, {rows.at(current).rowId}, lastError, &changes))
            return Fail(lastError);
        DiscardPendingRow();
        rows[current].deleted = true;
        if (changes == 0)
            return Fail(QStringLiteral("the row is no longer in the table"));
        return true;
    }

    DiscardPendingRow();
    // All rows or none: the deletes run inside a savepoint of their own.
    if (!RunFixed(db, "SAVEPOINT recordset_delete"))
        return Fail(ErrorText(db));
    for (const Row &row : std::as_const(rows)) {
        if (row.deleted || row.rowId == 0)
            continue;
        if (!Run(Physical(), sql, {row.rowId}, lastError)) {
            const QString error = lastError;
            RunFixed(db, "ROLLBACK TO recordset_delete");
            RunFixed(db, "RELEASE recordset_delete");
            return Fail(error);
        }
    }
    if (!RunFixed(db, "RELEASE recordset_delete")) {
        const QString error = ErrorText(db);
        RunFixed(db, "ROLLBACK TO recordset_delete");
        RunFixed(db, "RELEASE recordset_delete");
        return Fail(error);
    }
    for (Row &row : rows)
        row.deleted = true;
    current = int(rows.size());
    return true;
}

QString Recordset::LastError() const
{
    return lastError;
}
