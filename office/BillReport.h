#pragma once

#include <QDate>
#include <QString>
#include <QVector>

class DatabaseConnection;
class Recordset;

// The bill report "账单.htm": one line per bill and a totals line, GBK without a byte-order
// mark, for today's bills (newest first) or for a range of dates. The heading and the label
// of the totals say 今日 in both cases.

// One listed bill: the texts of 编号, 桌号, 人次, 成人, 儿童, 价格, 流水编号 and 时间.
struct BillReportRow
{
    QString id;
    QString tableNumber;
    QString diners;
    QString adults;
    QString children;
    QString price;
    QString serial;
    QString time;
};

// People counts are 32-bit integers truncated toward zero after every addition ("2.5" and
// "2.5" give 4); the amount is a single-precision sum.
struct BillTotals
{
    int billCount = 0;
    qint32 diners = 0;
    qint32 adults = 0;
    qint32 children = 0;
    float amount = 0;
};

enum class BillReportStatus {
    Written,
    // The bills could not be read: nothing is written, since an empty report would look
    // like a day without bills.
    QueryFailed,
    FileFailed,
};

struct BillReportResult
{
    BillReportStatus status = BillReportStatus::QueryFailed;
    QVector<BillReportRow> rows; // in the report's order, also when the file failed
    BillTotals totals;
};

// Where the report lives: directly in the run folder.
QString BillReportPath(const QString &runFolder);

// Today's bills (the local calendar day of 时间 by the program's clock), highest 编号
// first, written as the report.
BillReportResult BuildTodaysBillReport(DatabaseConnection &connection, const QString &runFolder);

// Bills whose 时间 lies from the start date's midnight to the end date's midnight, both
// included (a bill later on the end date is not listed), in the database's order.
BillReportResult BuildBillReportBetween(DatabaseConnection &connection, const QString &runFolder,
                                        const QDate &start, const QDate &end);

// The steps, also for tests and the benchmark.
bool OpenTodaysBills(Recordset &bills, const QDate &today);
bool OpenBillsBetween(Recordset &bills, const QDate &start, const QDate &end);
// Every row of an open recordset from its first; the recordset is closed afterwards.
QVector<BillReportRow> ReadBillRows(Recordset &bills);
BillTotals SumBills(const QVector<BillReportRow> &rows);
// The whole page; the date is the one shown as 账单生成时间.
QString BillReportText(const QVector<BillReportRow> &rows, const BillTotals &totals,
                       const QDate &today);
