#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

// Helpers of the benchmarks that set the program's path beside a bare SQLCipher baseline (or
// another plain baseline) in the same run and print their ratio.

// The mean wall time of the iterations timed by Lap, and the mean processor time the process
// spent in them (all its threads), in microseconds.
class LapTimer
{
public:
    class Lap
    {
    public:
        explicit Lap(LapTimer &timer)
            : timer(timer), start(std::chrono::steady_clock::now()), cpuStart(CpuMicroseconds())
        { }
        ~Lap()
        {
            timer.total += std::chrono::steady_clock::now() - start;
            timer.cpuTotal += CpuMicroseconds() - cpuStart;
            ++timer.laps;
        }

    private:
        LapTimer &timer;
        std::chrono::steady_clock::time_point start;
        double cpuStart;
    };

    double MeanMicroseconds() const
    {
        return laps > 0 ? std::chrono::duration<double, std::micro>(total).count() / laps : 0;
    }
    double MeanCpuMicroseconds() const { return laps > 0 ? cpuTotal / laps : 0; }

private:
    static double CpuMicroseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
    }

    std::chrono::steady_clock::duration total{};
    double cpuTotal = 0;
    long laps = 0;
};

inline QMap<QString, double> &BaselineMeans()
{
    static QMap<QString, double> means;
    return means;
}

// The baseline of a comparison records its means; it runs first (registered first in its file).
inline void RecordBaseline(benchmark::State &state, const QString &comparison,
                           const LapTimer &timer)
{
    BaselineMeans()[comparison] = timer.MeanMicroseconds();
    BaselineMeans()[comparison + QStringLiteral(" cpu")] = timer.MeanCpuMicroseconds();
    state.counters["mean_us"] = timer.MeanMicroseconds();
    state.counters["cpu_us"] = timer.MeanCpuMicroseconds();
}

// The measured path prints its means and their ratios to the baseline's: wall time
// ("x_baseline") and processor time ("x_baseline_cpu"), which a loaded machine disturbs less.
inline void ReportAgainstBaseline(benchmark::State &state, const QString &comparison,
                                  const LapTimer &timer)
{
    state.counters["mean_us"] = timer.MeanMicroseconds();
    state.counters["cpu_us"] = timer.MeanCpuMicroseconds();
    const double baseline = BaselineMeans().value(comparison);
    if (baseline > 0)
        state.counters["x_baseline"] = timer.MeanMicroseconds() / baseline;
    const double baselineCpu = BaselineMeans().value(comparison + QStringLiteral(" cpu"));
    if (baselineCpu > 0)
        state.counters["x_baseline_cpu"] = timer.MeanCpuMicroseconds() / baselineCpu;
}

// Heap memory in use (allocated and not freed), in megabytes: unlike the resident size, it
// falls again when memory is freed, so that each iteration measures what it holds.
inline double HeapInUseMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A prepared statement on a bare handle.
class BareStatement
{
public:
    BareStatement(sqlite3 *db, const char *sql)
    {
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    }
    ~BareStatement() { sqlite3_finalize(statement); }
    BareStatement(const BareStatement &) = delete;
    BareStatement &operator=(const BareStatement &) = delete;
    BareStatement &Text(int index, const QByteArray &text)
    {
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    BareStatement &Integer(int index, sqlite3_int64 value)
    {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    BareStatement &Real(int index, double value)
    {
        sqlite3_bind_double(statement, index, value);
        return *this;
    }
    int Step() { return sqlite3_step(statement); }
    // Readies a kept statement to run again, as the program's kept statements are.
    BareStatement &Reset()
    {
        sqlite3_reset(statement);
        return *this;
    }
    // Steps to the end, reading every column as text as a list would; returns the rows.
    int ReadAll()
    {
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++rows;
        }
        sqlite3_reset(statement);
        return rows;
    }
    QByteArray ColumnText(int column)
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    }

private:
    sqlite3_stmt *statement = nullptr;
};

// A bare handle on a database file with its key; null when it cannot be opened.
class BareDatabase
{
public:
    BareDatabase(const QString &path, const QString &key)
    {
        const QByteArray file = path.toUtf8();
        const QByteArray keyBytes = key.toUtf8();
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_key(db, keyBytes.constData(), int(keyBytes.size())) != SQLITE_OK
            || sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
                != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~BareDatabase() { sqlite3_close(db); }
    BareDatabase(const BareDatabase &) = delete;
    BareDatabase &operator=(const BareDatabase &) = delete;
    sqlite3 *Handle() const { return db; }

private:
    sqlite3 *db = nullptr;
};
