#include "data/Database.h"
#include "data/NewDatabase.h"
#include "office/BillReport.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString password = QStringLiteral("benchbills123");
constexpr int billsPerYear = 100000;
const QDate yearStart(2024, 1, 1);
const QDate yearEnd(2025, 1, 1);

// A new database holding a year of bills, spread evenly over 2024.
class YearOfBills
{
public:
    YearOfBills()
    {
        const QString path = dir.filePath(QStringLiteral("bills.db"));
        ready
            = CreateNewDatabase(path, password, QStringLiteral("admin"), QStringLiteral("admin123"))
            && connection.Connect(path, password);
        DatabaseConnection::Transaction transaction(connection);
        const QDateTime first(yearStart, QTime(0, 0));
        const qint64 step = first.secsTo(QDateTime(yearEnd, QTime(0, 0))) / billsPerYear;
        for (int i = 0; ready && i < billsPerYear; ++i) {
            const QString time
                = first.addSecs(i * step).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            ready = connection.Execute(
                QStringLiteral("INSERT INTO 账单 (桌号, 人次, 成人, 儿童, 价格, 押金, 流水编号, "
                               "时间) VALUES (?, ?, '2', '1', ?, '30', ?, ?)"),
                {QString::number(i % 40 + 1), QString::number(i % 7 + 1),
                 QString::number(88 + (i % 50) * 0.5),
                 QStringLiteral("2024%1").arg(i, 6, 10, QLatin1Char('0')), time});
        }
        ready = ready && transaction.Commit();
    }

    QTemporaryDir dir;
    DatabaseConnection connection;
    bool ready = false;
};

YearOfBills &Bills()
{
    static YearOfBills bills;
    return bills;
}

// The query alone, its rows fetched into the recordset.
void BM_BillQueryOverAYear(benchmark::State &state)
{
    YearOfBills &bills = Bills();
    if (!bills.ready) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        Recordset recordset;
        recordset.Bind(&bills.connection);
        if (!OpenBillsBetween(recordset, yearStart, yearEnd)) {
            state.SkipWithError("query failed");
            return;
        }
        benchmark::DoNotOptimize(recordset.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * billsPerYear);
}
BENCHMARK(BM_BillQueryOverAYear)->Unit(benchmark::kMillisecond);

// The whole report: the query, the rows, the totals and 账单.htm written in GBK.
void BM_BillReportOverAYear(benchmark::State &state)
{
    YearOfBills &bills = Bills();
    if (!bills.ready) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        const BillReportResult result
            = BuildBillReportBetween(bills.connection, bills.dir.path(), yearStart, yearEnd);
        if (result.status != BillReportStatus::Written || result.rows.size() != billsPerYear) {
            state.SkipWithError("report failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * billsPerYear);
}
BENCHMARK(BM_BillReportOverAYear)->Unit(benchmark::kMillisecond);

} // namespace
