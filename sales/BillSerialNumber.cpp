#include "sales/BillSerialNumber.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "sales/SalesLog.h"

#include <QSet>

#include <optional>

namespace {

constexpr qint64 countersInRound = 10000; // 0001 to 10000, then 0001 again

QString SerialPrefix(const QDate &today)
{
    return QStringLiteral("%1%2").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));
}

QString SerialOf(const QString &prefix, qint64 counter)
{
    return prefix + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

qint64 CounterAfter(const QString &lastSerial)
{
    return lastSerial.isEmpty() ? 1 : TextToWhole(lastSerial.right(4)) + 1;
}

// 流水编号 of the newest bill (the highest key, not the greatest serial), or the empty text
// when there is none or it cannot be read.
QString LastStoredBillSerial(DatabaseConnection &connection)
{
    Recordset recordset;
    recordset.Bind(&connection);
    if (!recordset.Open(QStringLiteral("SELECT 流水编号 FROM 账单 ORDER BY 编号 DESC LIMIT 1")))
        return {};
    return recordset.EndOfData() ? QString() : recordset.ReadText(QStringLiteral("流水编号"));
}

std::optional<bool> BillHoldsSerial(DatabaseConnection &connection, const QString &serial)
{
    Recordset bills;
    bills.Bind(&connection);
    if (!bills.Open(QStringLiteral("SELECT 1 FROM 账单 WHERE 流水编号 = ? LIMIT 1"), {serial})) {
        qCWarning(lcSales).noquote()
            << "whether a bill holds serial" << serial << "cannot be read:" << bills.LastError();
        return std::nullopt;
    }
    return !bills.EndOfData();
}

// The serials of the bills that begin with the prefix: a range of the indexed 流水编号, so
// that only this month's bills are read.
std::optional<QSet<QString>> SerialsOfMonth(DatabaseConnection &connection, const QString &prefix)
{
    QString pastPrefix = prefix;
    pastPrefix.back() = QChar(pastPrefix.back().unicode() + 1);
    Recordset bills;
    bills.Bind(&connection);
    if (!bills.Open(
            QStringLiteral("SELECT 流水编号 FROM 账单 WHERE 流水编号 >= ? AND 流水编号 < ?"),
            {prefix, pastPrefix})) {
        qCWarning(lcSales).noquote()
            << "the serials of month" << prefix << "cannot be read:" << bills.LastError();
        return std::nullopt;
    }
    QSet<QString> serials;
    serials.reserve(bills.RecordCount());
    for (; !bills.EndOfData(); bills.Next())
        serials.insert(bills.ReadText(QStringLiteral("流水编号")));
    return serials;
}

// The first serial of the month not held, from the counter on and round from 10000 to 0001;
// past a whole round of held ones, from 10001 on.
QString FreeSerialFrom(const QSet<QString> &held, const QString &prefix, qint64 firstCounter)
{
    const qint64 start = ((firstCounter - 1) % countersInRound + countersInRound) % countersInRound;
    for (qint64 step = 0; step < countersInRound; ++step) {
        const QString serial = SerialOf(prefix, (start + step) % countersInRound + 1);
        if (!held.contains(serial))
            return serial;
    }
    qint64 counter = countersInRound + 1;
    while (held.contains(SerialOf(prefix, counter)))
        ++counter;
    return SerialOf(prefix, counter);
}

} // namespace

QString BillSerialAfter(const QString &lastSerial, const QDate &today)
{
    return SerialOf(SerialPrefix(today), CounterAfter(lastSerial));
}

QString NextFreeBillSerial(DatabaseConnection &connection, const QDate &today)
{
    const QString lastSerial = LastStoredBillSerial(connection);
    const QString proposed = BillSerialAfter(lastSerial, today);
    // Unread bills leave the proposal unchecked: the payment still refuses a held serial.
    const std::optional<bool> held = BillHoldsSerial(connection, proposed);
    if (!held || !*held)
        return proposed;
    const QString prefix = SerialPrefix(today);
    const std::optional<QSet<QString>> monthSerials = SerialsOfMonth(connection, prefix);
    if (!monthSerials)
        return proposed;
    return FreeSerialFrom(*monthSerials, prefix, CounterAfter(lastSerial));
}
