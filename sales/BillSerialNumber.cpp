#include "sales/BillSerialNumber.h"

#include "data/Database.h"
#include "data/NumberText.h"

QString BillSerialAfter(const QString &lastSerial, const QDate &today)
{
    const QString prefix
        = QStringLiteral("%1%2").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));
    if (lastSerial.isEmpty())
        return prefix + QStringLiteral("0001");
    const qint64 counter = TextToWhole(lastSerial.right(4)) + 1;
    return prefix + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

QString LastStoredBillSerial(DatabaseConnection &connection)
{
    // The newest bill is the one with the highest key, not the greatest serial.
    Recordset recordset;
    recordset.Bind(&connection);
    if (!recordset.Open(QStringLiteral("SELECT 流水编号 FROM 账单 ORDER BY 编号 DESC LIMIT 1")))
        return {};
    return recordset.EndOfData() ? QString() : recordset.ReadText(QStringLiteral("流水编号"));
}
