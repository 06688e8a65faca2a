#pragma once

#include <QDate>
#include <QString>

// The serial that ties one visit's table, bill and goods lines together: the four-digit
// year, the two-digit month and a counter of at least four digits.

// The serial that follows lastSerial on the given day. The counter continues from the last
// four characters of lastSerial whatever its month (not a number counts as 0); an empty
// lastSerial starts at 0001. After 9999 comes 10000, and the serial after that reads 0000
// and goes on with 0001.
QString BillSerialAfter(const QString &lastSerial, const QDate &today);

class DatabaseConnection;

// 流水编号 of the newest bill (the highest key of 账单) on the connection, or the empty text
// when there is none or it cannot be read.
QString LastStoredBillSerial(DatabaseConnection &connection);
