// The bill report over a year of trade (100 000 bills), each figure beside a bare baseline
// measured in the same run: the same SQL stepped with SQLCipher's C API, every cell's bytes
// read, nothing kept.
//
//   build/bench/benchmarks --benchmark_filter=BillReport
//
// Over the year and over its last month. Counters: bare_index_ms and bare_scan_ms (the bare
// query read through the 时间 index, and by one pass over the table), bare_ms (the faster of
// the two: the baseline), x_bare (the benchmark's time over it), peak_MB (the most memory the
// process held during the benchmark's last run), ui_gap_ms (the longest time the UI thread did
// not come back to its event loop while the viewer built the report).

#define SQLITE_HAS_CODEC 1
#include "YearOfTrade.h"

#include "backoffice/BillViewerWindow.h"
#include "data/Configuration.h"
#include "data/Database.h"
#include "data/SharedDatabase.h"
#include "office/BillReport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace {

const QString key = QStringLiteral("benchyear123");

// The year's database in a run folder of its own, made once.
struct Year
{
    Year()
    {
        const QString path = dir.filePath(QStringLiteral("Data/data.mdb"));
        QString error;
        size = YearOfTradeSize::Year();
        ready = MakeYearOfTrade(path, key, size, &error);
        if (!ready)
            qWarning("year of trade: %s", qPrintable(error));
        runFolder = dir.path();
        configuration.databasePassword = key;
        ready = ready && connection.Connect(DatabaseFilePath(), key);
    }

    QDate First() const { return size.lastDay.addDays(1 - size.days); }
    QDate Last() const { return size.lastDay; }

    QTemporaryDir dir;
    YearOfTradeSize size;
    DatabaseConnection connection;
    bool ready = false;
};

Year &TheYear()
{
    static Year year;
    return year;
}

// The bare baseline: milliseconds of the report's query over the range, the best of three,
// read through the 时间 index or (scan) by one pass over the table.
double BareQueryMs(const QDate &first, const QDate &last, bool scan)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(DatabaseFilePath());
    const QByteArray password = key.toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_key(db, password.constData(), int(password.size())) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return 0;
    }
    const QByteArray sql
        = QStringLiteral("SELECT 编号, 桌号, 人次, 成人, 儿童, 价格, 流水编号, 时间 "
                         "FROM 账单 %1WHERE 时间 >= ? AND 时间 < ? ORDER BY 编号")
              .arg(scan ? QStringLiteral("NOT INDEXED ") : QString())
              .toUtf8();
    const QByteArray from = first.toString(Qt::ISODate).toUtf8();
    const QByteArray to = last.addDays(1).toString(Qt::ISODate).toUtf8();
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
        sqlite3_bind_text(statement, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        qint64 bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 8; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                bytes += sqlite3_column_bytes(statement, column);
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = run == 0 ? ms : std::min(best, ms);
    }
    sqlite3_close_v2(db);
    return best;
}

// Both bare plans over the range as counters; returns the faster, the baseline of x_bare.
double RecordBareQueries(benchmark::State &state, const QDate &first, const QDate &last)
{
    const double index = BareQueryMs(first, last, false);
    const double scan = BareQueryMs(first, last, true);
    state.counters["bare_index_ms"] = index;
    state.counters["bare_scan_ms"] = scan;
    state.counters["bare_ms"] = std::min(index, scan);
    return std::min(index, scan);
}

// The year's last month.
QDate FirstOfLastMonth(const Year &year)
{
    return QDate(year.Last().year(), year.Last().month(), 1);
}

// Resets the process's peak memory mark, and reads it (VmHWM) in MB.
void ResetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

double PeakMemoryMb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The report's file over the range: x_bare is its time over the faster bare plan. With
// allBills, the range must list every bill.
void BillReportFile(benchmark::State &state, const QDate &first, const QDate &last, bool allBills)
{
    Year &year = TheYear();
    if (!year.ready) {
        state.SkipWithError("no year of trade");
        return;
    }
    const double bare = RecordBareQueries(state, first, last);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const BillReportResult result
            = BuildBillReportBetween(year.connection, year.dir.path(), first, last);
        total += double(timer.nsecsElapsed()) / 1e6;
        if (result.status != BillReportStatus::Written || result.rows.isEmpty()
            || (allBills && result.rows.size() != year.size.bills)) {
            state.SkipWithError("report failed");
            return;
        }
    }
    state.counters["x_bare"] = total / double(state.iterations()) / bare;
}

void BM_BillReportFileOfAYear(benchmark::State &state)
{
    BillReportFile(state, TheYear().First(), TheYear().Last(), true);
}
BENCHMARK(BM_BillReportFileOfAYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BillReportFileOfAMonth(benchmark::State &state)
{
    BillReportFile(state, FirstOfLastMonth(TheYear()), TheYear().Last(), false);
}
BENCHMARK(BM_BillReportFileOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

// 搜  索 over the range in the bill viewer, the event loop run until the report is shown: how
// long that took, and the longest time the UI thread held on to the event loop meanwhile.
struct ViewerSearch
{
    double elapsedMs = 0;
    double longestGapMs = 0;
};

ViewerSearch SearchInViewer(BillViewerWindow *window, const QDate &first, const QDate &last)
{
    window->findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(first);
    window->findChild<QDateEdit *>(QStringLiteral("日期框2"))->setDate(last);
    QApplication::processEvents();
    ViewerSearch result;
    QElapsedTimer timer;
    timer.start();
    window->findChild<QPushButton *>(QStringLiteral("按钮3"))->click();
    qint64 previous = timer.nsecsElapsed();
    const auto noteGap = [&] {
        const qint64 now = timer.nsecsElapsed();
        result.longestGapMs = std::max(result.longestGapMs, double(now - previous) / 1e6);
        previous = now;
    };
    while (window->IsSearching()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        noteGap();
    }
    QApplication::processEvents();
    noteGap();
    result.elapsedMs = double(timer.nsecsElapsed()) / 1e6;
    return result;
}

// 搜  索 over the range in the bill viewer, until the report is shown.
void ViewerShows(benchmark::State &state, const QDate &first, const QDate &last, bool allBills)
{
    Year &year = TheYear();
    if (!year.ready) {
        state.SkipWithError("no year of trade");
        return;
    }
    const double bare = RecordBareQueries(state, first, last);
    BillViewerWindow *window = ShowBillViewerWindow();
    double total = 0;
    double longestGap = 0;
    double peak = 0;
    int rows = -1;
    for (auto _ : state) {
        ResetPeakMemory();
        const ViewerSearch search = SearchInViewer(window, first, last);
        total += search.elapsedMs;
        longestGap = std::max(longestGap, search.longestGapMs);
        peak = PeakMemoryMb();
        // Every search of the range shows the same bills.
        const int shown = window->ListModel()->rowCount();
        if (shown == 0 || (rows >= 0 && shown != rows) || (allBills && shown != year.size.bills)) {
            state.SkipWithError("the viewer did not show the range");
            break;
        }
        rows = shown;
    }
    window->close();
    delete window;
    state.counters["x_bare"] = total / double(std::max<qint64>(1, state.iterations())) / bare;
    state.counters["peak_MB"] = peak;
    state.counters["ui_gap_ms"] = longestGap;
}

void BM_BillReportViewerShowsAYear(benchmark::State &state)
{
    ViewerShows(state, TheYear().First(), TheYear().Last(), true);
}
BENCHMARK(BM_BillReportViewerShowsAYear)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_BillReportViewerShowsAMonth(benchmark::State &state)
{
    ViewerShows(state, FirstOfLastMonth(TheYear()), TheYear().Last(), false);
}
BENCHMARK(BM_BillReportViewerShowsAMonth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// 搜  索 over one day of a given number of bills in the bill viewer: ui_gap_ms is the longest
// time the UI thread held on to the event loop, showing the report included.
void BM_BillViewerShowsADay(benchmark::State &state)
{
    QTemporaryDir dir;
    YearOfTradeSize size;
    size.bills = int(state.range(0));
    size.days = 1;
    size.goods = 100;
    size.goodsBelowAlarm = 0;
    size.members = 10;
    size.prizes = 1;
    size.redemptions = 1;
    size.tables = 20;
    size.tablesInUse = 0;
    const QString previousFolder = runFolder;
    const QString previousKey = configuration.databasePassword;
    QString error;
    if (!MakeYearOfTrade(dir.filePath(QStringLiteral("Data/data.mdb")), key, size, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    runFolder = dir.path();
    configuration.databasePassword = key;
    BillViewerWindow *window = ShowBillViewerWindow();
    double longestGap = 0;
    for (auto _ : state) {
        longestGap
            = std::max(longestGap, SearchInViewer(window, size.lastDay, size.lastDay).longestGapMs);
        if (window->ListModel()->rowCount() != size.bills) {
            state.SkipWithError("the viewer did not show the day");
            break;
        }
    }
    window->close();
    delete window;
    DatabaseConnection::ClosePhysicalFile(DatabaseFilePath());
    runFolder = previousFolder;
    configuration.databasePassword = previousKey;
    state.counters["ui_gap_ms"] = longestGap;
}
BENCHMARK(BM_BillViewerShowsADay)
    ->ArgName("bills")
    ->Arg(100)
    ->Arg(101)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
