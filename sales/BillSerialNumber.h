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

// The serial proposed for a new visit on the given day: BillSerialAfter the newest bill's
// (the highest key of 账单) when no bill holds it. Otherwise the counter goes on from there,
// round from 10000 to 0001, to the first serial of the month that no bill holds; when every
// counter from 0001 to 10000 is held, it goes on from 10001. When the bills cannot be read,
// BillSerialAfter of what could be read.
QString NextFreeBillSerial(DatabaseConnection &connection, const QDate &today);
