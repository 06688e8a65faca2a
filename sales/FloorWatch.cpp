#include "sales/FloorWatch.h"

#include "data/Database.h"
#include "sales/SalesLog.h"
#include "sales/TableStatus.h"
#include "sales/TimeoutWatch.h"

#include <array>
#include <utility>

namespace {

const QString floorQuery = QStringLiteral(
    "SELECT 编号, 桌号, 状态, 流水编号, 时间, 座位, 押金, 消费金额 FROM 桌台 ORDER BY 编号");

// A status cell's text; a known status shares the program's text instead of a copy per table.
QString StatusText(const RawRow &row, int column)
{
    static const std::array<std::pair<QByteArray, QString>, 5> known{{
        {TableVacant.toUtf8(), TableVacant},
        {TableInUse.toUtf8(), TableInUse},
        {TableTimedOut.toUtf8(), TableTimedOut},
        {TableReserved.toUtf8(), TableReserved},
        {TableDisabled.toUtf8(), TableDisabled},
    }};
    const QByteArrayView bytes = row.Text(column);
    for (const auto &[utf8, text] : known) {
        if (bytes == utf8)
            return text;
    }
    return row.String(column);
}

FloorTables ReadTables(DatabaseConnection &connection)
{
    FloorTables floor;
    const bool read = connection.ForEachRow(floorQuery, {}, [&floor](const RawRow &row) {
        FloorTable table;
        table.id = row.String(0);
        table.number = row.String(1);
        table.readStatus = StatusText(row, 2);
        table.status = table.readStatus;
        table.serial = row.String(3);
        table.start = row.String(4);
        table.seats = row.String(5);
        table.deposit = row.String(6);
        table.amount = row.String(7);
        table.picture = TableStatusPicture(table.status);
        floor.tables.append(std::move(table));
        return true;
    });
    if (!read) {
        qCWarning(lcSales) << "reading the tables failed:" << connection.LastError();
        return FloorTables{};
    }
    floor.read = true;
    return floor;
}

// Runs the watch over the rows read: their pictures and the tables to name. Returns the
// status to write for each row (the empty text: none) and whether there is any.
bool WatchRows(FloorTables &floor, const ElapsedMinutesAt &elapsedMinutes, double limitMinutes,
               QStringList &statusesToWrite)
{
    bool anyToWrite = false;
    statusesToWrite.clear();
    statusesToWrite.reserve(floor.tables.size());
    for (FloorTable &table : floor.tables) {
        WatchedTable watched
            = WatchTable(table.readStatus, elapsedMinutes(table.start), limitMinutes);
        table.picture = watched.picture;
        if (watched.listed)
            floor.timedOut.append(table.number);
        anyToWrite = anyToWrite || !watched.statusToWrite.isEmpty();
        statusesToWrite.append(std::move(watched.statusToWrite));
    }
    return anyToWrite;
}

} // namespace

FloorTables ReadFloorTables(DatabaseConnection &connection)
{
    return ReadTables(connection);
}

FloorTables WatchFloorTables(DatabaseConnection &connection, const QDateTime &now,
                             double limitMinutes)
{
    const ElapsedMinutesAt elapsedMinutes(now);
    QStringList statusesToWrite;
    {
        // Most minutes change no status: the rows are read and watched without a transaction.
        // Otherwise they are read again inside the writes' transaction, as if this read had
        // not been made.
        FloorTables floor = ReadTables(connection);
        if (!floor.read || !WatchRows(floor, elapsedMinutes, limitMinutes, statusesToWrite))
            return floor;
    }

    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        qCWarning(lcSales) << "the floor watch could not begin:" << connection.LastError();
    FloorTables floor = ReadTables(connection);
    WatchRows(floor, elapsedMinutes, limitMinutes, statusesToWrite);

    QVector<int> written; // rows whose status the watch changed
    bool writesRan = transaction.IsActive();
    for (int row = 0; row < floor.tables.size() && writesRan; ++row) {
        FloorTable &table = floor.tables[row];
        const QString &statusToWrite = statusesToWrite.at(row);
        if (statusToWrite.isEmpty())
            continue;
        writesRan = connection.Execute(
            QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 编号 = ? AND 状态 = ?"),
            {statusToWrite, WholeParameter(table.id), table.readStatus});
        if (writesRan && connection.ChangedRows() == 1) {
            table.status = statusToWrite;
            written.append(row);
        }
    }
    if (written.isEmpty())
        return floor;
    if (!writesRan || !transaction.Commit()) {
        qCWarning(lcSales) << "writing the floor's statuses failed:" << connection.LastError();
        for (int row : written)
            floor.tables[row].status = floor.tables[row].readStatus;
    }
    return floor;
}
