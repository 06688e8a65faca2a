#include "YearOfTrade.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/SharedDatabase.h"
#include "data/SignedInUser.h"
#include "frontofhouse/MainWindow.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "sales/FloorWatch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

// The floor's minute refresh on a year of trade: 500 tables, 250 of them in use with the last
// bills of the year, 100 000 bills and 200 000 goods lines behind them, the main window shown.

namespace {

const QString password = QStringLiteral("benchfloor1234567");
// The year's last bills start on its last day; at noon of the next day some tables are past
// the two-hour limit, as on a busy floor.
const QDateTime noon(QDate(2026, 1, 1), QTime(12, 0, 0));

QString YearFile()
{
    static const QString path = [] {
        const QString file = QStringLiteral(BENCH_DATABASE_DIR "/floor-year.db");
        QString error;
        if (!QFileInfo::exists(file)
            && (!QDir().mkpath(QStringLiteral(BENCH_DATABASE_DIR))
                || !MakeYearOfTrade(file, password, YearOfTradeSize::Year(), &error))) {
            qWarning("cannot make the year's file: %s", qPrintable(error));
            return QString();
        }
        return file;
    }();
    return path;
}

// A run folder holding a copy of the year's file, and the program's state pointed at it.
class FloorRun
{
public:
    FloorRun()
    {
        runFolder = dir.path();
        configuration = Configuration{};
        configuration.databasePassword = password;
        QDir().mkpath(QFileInfo(DatabaseFilePath()).absolutePath());
        ready = !YearFile().isEmpty() && QFile::copy(YearFile(), DatabaseFilePath());
        SetClockForTests([] { return noon; });
        SetOnlineProbe([] { return false; });
        SetDialogResponder({[](const QString &, int, const QString &) { return 0; }, {}, {}});
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path()); // the skin files go to the current folder
        currentUser.permissions = QVector<QString>(permissionItemCount, QStringLiteral("1"));
    }

    ~FloorRun()
    {
        QDir::setCurrent(previousFolder);
        currentUser = SignedInUser{};
        SetDialogResponder({});
        SetOnlineProbe({});
        SetClockForTests({});
        DatabaseConnection::ClosePhysicalFile(DatabaseFilePath());
        runFolder.clear();
        configuration = Configuration{};
    }

    QTemporaryDir dir;
    QString previousFolder;
    bool ready = false;
};

// The baseline: what any refresh of the floor must do, reading the 500 rows of 桌台.
void BM_FloorRead_Baseline(benchmark::State &state)
{
    FloorRun run;
    DatabaseConnection connection;
    if (!run.ready || !connection.Connect(DatabaseFilePath(), password)) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFloorTables(connection).tables.size());
}
BENCHMARK(BM_FloorRead_Baseline)->Unit(benchmark::kMillisecond);

// The monitoring timer's tick at second 00: reconnect, read and watch 桌台, show both lists,
// with selected:1 select the table again and load its bills, then the layout and paint this
// leaves to the event loop. Its time against the baseline's is the ratio.
void BM_FloorMinuteRefresh(benchmark::State &state)
{
    FloorRun run;
    if (!run.ready) {
        state.SkipWithError("no database");
        return;
    }
    auto window = std::make_unique<MainWindow>();
    window->show();
    QCoreApplication::processEvents();
    auto *seats = window->findChild<QTreeWidget *>(QStringLiteral("隐藏座号列表框"));
    // Argument 1: a table in use is selected, and each refresh shows it again with its bills.
    for (int row = 0; state.range(0) == 1 && row < seats->topLevelItemCount(); ++row) {
        if (!seats->topLevelItem(row)->text(3).isEmpty()) {
            seats->setCurrentItem(seats->topLevelItem(row));
            break;
        }
    }
    window->MonitorTimerTick(); // the first tick writes the time-outs that are due
    QCoreApplication::processEvents();

    DatabaseConnection connection;
    connection.Connect(DatabaseFilePath(), password);
    QElapsedTimer clock;
    double baselineNs = 0;
    double refreshNs = 0;
    for (auto _ : state) {
        clock.start();
        window->MonitorTimerTick();
        QCoreApplication::processEvents();
        refreshNs += double(clock.nsecsElapsed());
        state.PauseTiming();
        clock.start();
        benchmark::DoNotOptimize(ReadFloorTables(connection).tables.size());
        baselineNs += double(clock.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["baseline_ms"] = baselineNs / 1e6 / double(state.iterations());
    state.counters["ratio"] = refreshNs / baselineNs;
    state.counters["tables"] = seats->topLevelItemCount();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FloorMinuteRefresh)
    ->ArgName("selected")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
