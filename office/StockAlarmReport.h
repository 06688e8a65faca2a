#pragma once

#include <QString>

class DatabaseConnection;

// The stock-alarm report "temp.htm": every goods row at or below the alarm quantity of
// currentSettings, numbered by its place among all goods in key order, with today's date.
// GBK without a byte-order mark.

// Where the report lives: directly in the run folder.
QString StockAlarmReportPath(const QString &runFolder);

// Reads 商品 and writes the report, replacing any earlier one. False, with nothing written,
// when the goods cannot be read or the file cannot be written.
bool BuildStockAlarmReport(DatabaseConnection &connection, const QString &runFolder);
// The same with the alarm quantity given: for work off the UI thread, which must not read
// currentSettings.
bool BuildStockAlarmReport(DatabaseConnection &connection, const QString &runFolder,
                           const QString &alarmQuantity);
