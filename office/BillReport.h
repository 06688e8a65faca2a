#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVector>

#include <stop_token>

class DatabaseConnection;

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

// The listed bills, their eight texts kept as UTF-8 in one block: a year's rows take a few
// megabytes rather than a string object per cell. A row is made as it is asked for.
class BillRows
{
public:
    qsizetype size() const { return starts.isEmpty() ? 0 : (starts.size() - 1) / 8; }
    bool isEmpty() const { return size() == 0; }
    // Column 0 to 7: 编号, 桌号, 人次, 成人, 儿童, 价格, 流水编号, 时间.
    QString Text(qsizetype row, int column) const
    {
        const qsizetype at = row * 8 + column;
        return QString::fromUtf8(bytes.constData() + starts[at], starts[at + 1] - starts[at]);
    }
    BillReportRow operator[](qsizetype row) const
    {
        return {Text(row, 0), Text(row, 1), Text(row, 2), Text(row, 3),
                Text(row, 4), Text(row, 5), Text(row, 6), Text(row, 7)};
    }
    void Append(const QByteArrayView (&cells)[8])
    {
        if (starts.isEmpty())
            starts.append(0);
        for (const QByteArrayView cell : cells) {
            bytes += cell;
            starts.append(qint64(bytes.size()));
        }
    }

    struct Iterator
    {
        const BillRows *rows;
        qsizetype row;
        BillReportRow operator*() const { return (*rows)[row]; }
        Iterator &operator++()
        {
            ++row;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return row != other.row; }
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    QByteArray bytes;
    QVector<qint64> starts; // where each cell begins, and one past the last
};

// People counts are 32-bit integers truncated toward zero after every addition ("2.5" and
// "2.5" give 4); the amount is summed exactly in cents, each bill's amount rounded to the cent.
struct BillTotals
{
    int billCount = 0;
    qint32 diners = 0;
    qint32 adults = 0;
    qint32 children = 0;
    qint64 amountCents = 0;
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
    BillRows rows; // in the report's order, also when the file failed
    BillTotals totals;
};

// Where the report lives: directly in the run folder.
QString BillReportPath(const QString &runFolder);

// Today's bills (the local calendar day of 时间 by the program's clock), highest 编号
// first, written as the report.
BillReportResult BuildTodaysBillReport(DatabaseConnection &connection, const QString &runFolder);

// Bills whose 时间 lies from the start date's midnight to the end of the end date, both days
// whole, in 编号 order; today is the date shown as 账单生成时间 (by default the clock's).
// Meant also for a work off the UI thread on a connection of its own: given today it reads no
// global, and a stop request ends it early with QueryFailed and nothing written.
BillReportResult BuildBillReportBetween(DatabaseConnection &connection, const QString &runFolder,
                                        const QDate &start, const QDate &end,
                                        const QDate &today = {}, std::stop_token stop = {});

// The amount total's text: a number text of yuan ("483.5", "0", "-7.75").
QString BillAmountText(qint64 cents);

// The steps, also for tests.
BillTotals SumBills(const QVector<BillReportRow> &rows);
// The whole page; the date is the one shown as 账单生成时间.
QString BillReportText(const QVector<BillReportRow> &rows, const BillTotals &totals,
                       const QDate &today);
