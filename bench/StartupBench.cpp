#include "data/Configuration.h"
#include "data/NewDatabase.h"
#include "data/PasswordHash.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One new database in a temporary run folder, made once for all benchmarks of this file.
class BenchRunFolder
{
public:
    BenchRunFolder()
    {
        runFolder = dir.path();
        configuration.databasePassword = QStringLiteral("benchpassword12");
        const QString path = DatabaseFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        ready = CreateNewDatabase(path, configuration.databasePassword, QStringLiteral("admin"),
                                  QStringLiteral("admin123"));
    }

    bool ready = false;

private:
    QTemporaryDir dir;
};

BenchRunFolder &RunFolder()
{
    static BenchRunFolder folder;
    return folder;
}

// What every window creation and the floor's minute reload pay: reopening the shared units.
void BM_ConnectSharedDatabase(benchmark::State &state)
{
    if (!RunFolder().ready) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ConnectSharedDatabase());
}
BENCHMARK(BM_ConnectSharedDatabase)->Unit(benchmark::kMicrosecond);

// The first open of a program run: the physical handle is opened and the key derived anew.
void BM_FirstOpenOfTheFile(benchmark::State &state)
{
    if (!RunFolder().ready) {
        state.SkipWithError("no database");
        return;
    }
    const QString path = DatabaseFilePath();
    for (auto _ : state) {
        DatabaseConnection::ClosePhysicalFile(path);
        benchmark::DoNotOptimize(ConnectSharedDatabase());
    }
}
BENCHMARK(BM_FirstOpenOfTheFile)->Unit(benchmark::kMillisecond);

// ConnectAndLoadSettings without its message: the main window's start and every settings save.
void BM_ConnectAndLoadSettings(benchmark::State &state)
{
    if (!RunFolder().ready) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        ConnectSharedDatabase();
        LoadCurrentSettings();
        benchmark::DoNotOptimize(currentSettings.shopName.size());
    }
    if (currentSettings.shopName.isEmpty())
        state.SkipWithError("settings not loaded");
}
BENCHMARK(BM_ConnectAndLoadSettings)->Unit(benchmark::kMicrosecond);

// One sign-in's password check; it must stay well under half a second.
void BM_VerifyPasswordHash(benchmark::State &state)
{
    const QString hash = MakePasswordHash(QStringLiteral("admin123"));
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordMatches(QStringLiteral("admin123"), hash));
}
BENCHMARK(BM_VerifyPasswordHash)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
