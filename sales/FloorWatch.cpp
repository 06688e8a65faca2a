#include "sales/FloorWatch.h"

#include "data/Database.h"
#include "sales/SalesLog.h"
#include "sales/TableStatus.h"
#include "sales/TimeoutWatch.h"

namespace {

FloorTables ReadTables(DatabaseConnection &connection)
{
    FloorTables floor;
    Recordset rows;
    rows.Bind(&connection);
    if (!rows.Open(QStringLiteral("SELECT 编号, 桌号, 状态, 流水编号, 时间, 座位, 押金, 消费金额 "
                                  "FROM 桌台 ORDER BY 编号"))) {
        qCWarning(lcSales) << "reading the tables failed:" << rows.LastError();
        return floor;
    }
    floor.read = true;
    for (; !rows.EndOfData(); rows.Next()) {
        FloorTable table;
        table.id = rows.ReadText(QStringLiteral("编号"));
        table.number = rows.ReadText(QStringLiteral("桌号"));
        table.readStatus = rows.ReadText(QStringLiteral("状态"));
        table.status = table.readStatus;
        table.serial = rows.ReadText(QStringLiteral("流水编号"));
        table.start = rows.ReadText(QStringLiteral("时间"));
        table.seats = rows.ReadText(QStringLiteral("座位"));
        table.deposit = rows.ReadText(QStringLiteral("押金"));
        table.amount = rows.ReadText(QStringLiteral("消费金额"));
        table.picture = TableStatusPicture(table.status);
        floor.tables.append(table);
    }
    return floor;
}

} // namespace

FloorTables ReadFloorTables(DatabaseConnection &connection)
{
    return ReadTables(connection);
}

FloorTables WatchFloorTables(DatabaseConnection &connection, const QDateTime &now,
                             double limitMinutes)
{
    DatabaseConnection::Transaction transaction(connection);
    if (!transaction.IsActive())
        qCWarning(lcSales) << "the floor watch could not begin:" << connection.LastError();
    FloorTables floor = ReadTables(connection);

    QVector<int> written; // rows whose status the watch changed
    bool writesRan = transaction.IsActive();
    const ElapsedMinutesAt elapsedMinutes(now);
    for (int row = 0; row < floor.tables.size(); ++row) {
        FloorTable &table = floor.tables[row];
        const WatchedTable watched
            = WatchTable(table.readStatus, elapsedMinutes(table.start), limitMinutes);
        table.picture = watched.picture;
        if (watched.listed)
            floor.timedOut.append(table.number);
        if (watched.statusToWrite.isEmpty() || !writesRan)
            continue;
        writesRan = connection.Execute(
            QStringLiteral("UPDATE 桌台 SET 状态 = ? WHERE 编号 = ? AND 状态 = ?"),
            {watched.statusToWrite, WholeParameter(table.id), table.readStatus});
        if (writesRan && connection.ChangedRows() == 1) {
            table.status = watched.statusToWrite;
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
