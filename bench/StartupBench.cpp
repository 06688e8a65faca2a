#include "YearOfTrade.h"

#include "app/SetupIni.h"
#include "data/Configuration.h"
#include "office/SignIn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>

// The start of the real program, timed and weighed from outside as a person sees it, each
// beside a bare Qt Widgets program (one window, nothing else) started the same way in the same
// iteration: the ratio is what the program adds to what any Qt window costs. A second bare
// window, showing a few lines of Chinese text in labels, is started beside them too: any
// program with a Chinese interface loads a CJK face and shapes Chinese text, which the plain
// bare window, drawing no text, does not.

namespace {

const QString benchKey = QStringLiteral("bench-start-key-20251231");
const QString rememberKey = QStringLiteral("bench-remember-key");
constexpr int waitMs = 120000;

// The database files, made once per build folder: their rows depend on the size alone.
QString DatabaseFile(const char *name, const YearOfTradeSize &size)
{
    const QString path = QStringLiteral(BENCH_DATABASE_DIR "/") + QString::fromUtf8(name);
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QStringLiteral(BENCH_DATABASE_DIR));
        QString error;
        if (!MakeYearOfTrade(path, benchKey, size, &error)) {
            qWarning("cannot make %s: %s", name, qPrintable(error));
            return {};
        }
    }
    return path;
}

// Only the floor: 500 tables, 250 of them in use with a bill each.
YearOfTradeSize TablesOnly()
{
    YearOfTradeSize size;
    size.bills = 250;
    size.days = 1;
    size.goods = 1;
    size.goodsBelowAlarm = 0;
    size.goodsLinesPerBill = 0;
    size.members = 1;
    size.prizes = 1;
    size.redemptions = 0;
    return size;
}

// A run folder with setup.ini (the bench's key), the account remembered with its password,
// and a copy of the database file when one is given. Without a file the folder is new: the
// program's first start makes everything.
class BenchRunFolder
{
public:
    explicit BenchRunFolder(const QString &databaseFile = {})
    {
        QDir().mkpath(Path(QStringLiteral("tmp")));
        QFile::setPermissions(Path(QStringLiteral("tmp")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
        QDir().mkpath(Path(QStringLiteral("run")));
        if (databaseFile.isEmpty())
            return;
        const Configuration kept = configuration;
        const QString keptFolder = runFolder;
        runFolder = Path(QStringLiteral("run"));
        const SetupIniRead read = ReadSetupIni();
        configuration.databasePassword = benchKey;
        configuration.rememberedPasswordKey = rememberKey;
        ready = SaveSetupIni(read) && QDir().mkpath(QFileInfo(DatabaseFilePath()).absolutePath())
            && QFile::copy(databaseFile, DatabaseFilePath());
        bareDatabase = DatabaseFilePath();
        RememberLogin(RunFolderPath(QStringLiteral("Configuration.ini")), YearOfTradeAccount(),
                      YearOfTradeAccountPassword(), true, rememberKey);
        configuration = kept;
        runFolder = keptFolder;
    }

    QString Path(const QString &relative) const { return dir.filePath(relative); }
    bool ready = true;
    // The file the bare window's sign-in checks: the program's copy.
    QString bareDatabase;

private:
    QTemporaryDir dir;
};

struct Started
{
    std::unique_ptr<QProcess> process;
    double ms = -1; // until the awaited line; -1 when it never came
};

// Starts a program and waits for a line on its standard output; the process keeps running.
Started StartUntil(const QString &program, const QStringList &arguments, const QString &tmp,
                   const QString &probe, const QByteArray &line)
{
    Started started;
    started.process = std::make_unique<QProcess>();
    QProcess &process = *started.process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp);
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    environment.insert(QStringLiteral("BUFFET_AUTO_ANSWER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("BUFFET_START_PROBE"), probe);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    while (clock.elapsed() < waitMs && process.state() != QProcess::NotRunning) {
        if (process.canReadLine() || process.waitForReadyRead(50)) {
            while (process.canReadLine()) {
                if (process.readLine().trimmed() == line) {
                    started.ms = double(clock.nsecsElapsed()) / 1e6;
                    return started;
                }
            }
        }
    }
    return started;
}

void Stop(QProcess &process)
{
    process.kill();
    process.waitForFinished(waitMs);
}

// Resident memory of a running process, in MB: all of it (VmRSS), and the anonymous part
// alone (RssAnon: heap, stacks, pictures), without the pages mapped from files (libraries,
// fonts), which the system shares between processes and can drop and read again.
struct Resident
{
    double totalMb = -1;
    double anonymousMb = -1;
};

Resident ResidentOf(const QProcess &process)
{
    Resident resident;
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return resident;
    const auto kilobytes = [](const QByteArray &line, int skip) {
        return line.mid(skip).trimmed().split(' ').value(0).toDouble() / 1024.0;
    };
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            resident.totalMb = kilobytes(line, 6);
        else if (line.startsWith("RssAnon:"))
            resident.anonymousMb = kilobytes(line, 8);
    }
    return resident;
}

// The bare window until it is shown, or with signIn until its sign-in has checked the file
// and shown its second window.
Started StartBare(const BenchRunFolder &folder, bool chineseText = false, bool signIn = false)
{
    QStringList arguments;
    if (chineseText)
        arguments << QStringLiteral("--chinese");
    if (signIn)
        arguments << QStringLiteral("--sign-in") << folder.bareDatabase << benchKey;
    return StartUntil(QStringLiteral(BARE_WINDOW_EXECUTABLE), arguments,
                      folder.Path(QStringLiteral("tmp")), QStringLiteral("shown"),
                      signIn ? "shown main" : "shown sign-in");
}

Started StartProgram(const BenchRunFolder &folder, const QString &probe, const QByteArray &line)
{
    return StartUntil(QStringLiteral(BUFFET_EXECUTABLE),
                      {QStringLiteral("--run-folder"), folder.Path(QStringLiteral("run"))},
                      folder.Path(QStringLiteral("tmp")), probe, line);
}

// Start to the sign-in window, exposed and painted: the program on a new run folder (its
// first start makes setup.ini and the database), on the year's file and on the year with its
// history (about 200 MB); each iteration also starts both bare windows. With signIn, the
// sign-in is clicked as soon as the window is shown, and the time runs until the main window
// has been painted: the sign-in waits for the whole-file check, which reads every page, and
// the bare windows make the same check before they show their second window.
void StartToSignInWindow(benchmark::State &state, const QString &databaseFile, bool newFolder,
                         bool signIn = false)
{
    if (!newFolder && databaseFile.isEmpty()) {
        state.SkipWithError("no database file");
        return;
    }
    auto folder = std::make_unique<BenchRunFolder>(databaseFile);
    double bareTotal = 0;
    double bareChineseTotal = 0;
    double programTotal = 0;
    for (auto _ : state) {
        if (newFolder) {
            state.PauseTiming();
            folder = std::make_unique<BenchRunFolder>();
            state.ResumeTiming();
        }
        Started bare = StartBare(*folder, false, signIn);
        Stop(*bare.process);
        Started bareChinese = StartBare(*folder, true, signIn);
        Stop(*bareChinese.process);
        Started program = signIn ? StartProgram(*folder, QStringLiteral("sign-in"), "shown main")
                                 : StartProgram(*folder, QStringLiteral("shown"), "shown sign-in");
        Stop(*program.process);
        if (bare.ms < 0 || bareChinese.ms < 0 || program.ms < 0) {
            state.SkipWithError("a window was never shown");
            return;
        }
        bareTotal += bare.ms;
        bareChineseTotal += bareChinese.ms;
        programTotal += program.ms;
        state.SetIterationTime(program.ms / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = bareTotal / n;
    state.counters["bare_cjk_ms"] = bareChineseTotal / n;
    state.counters["program_ms"] = programTotal / n;
    state.counters["ratio"] = programTotal / bareTotal;
    state.counters["ratio_cjk"] = programTotal / bareChineseTotal;
}

void BM_StartToSignInWindow_NewFolder(benchmark::State &state)
{
    StartToSignInWindow(state, {}, true);
}
BENCHMARK(BM_StartToSignInWindow_NewFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_StartToSignInWindow_YearFile(benchmark::State &state)
{
    StartToSignInWindow(state, DatabaseFile("year.db", YearOfTradeSize::Year()), false);
}
BENCHMARK(BM_StartToSignInWindow_YearFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_StartToSignInWindow_200MbFile(benchmark::State &state)
{
    StartToSignInWindow(state, DatabaseFile("history.db", YearOfTradeSize::YearWithHistory()),
                        false);
}
BENCHMARK(BM_StartToSignInWindow_200MbFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// No new folder here: its account's password is a fresh one in setup.ini, which no remembered
// sign-in holds.
void BM_SignInAtOnce_YearFile(benchmark::State &state)
{
    StartToSignInWindow(state, DatabaseFile("year.db", YearOfTradeSize::Year()), false, true);
}
BENCHMARK(BM_SignInAtOnce_YearFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SignInAtOnce_200MbFile(benchmark::State &state)
{
    StartToSignInWindow(state, DatabaseFile("history.db", YearOfTradeSize::YearWithHistory()),
                        false, true);
}
BENCHMARK(BM_SignInAtOnce_200MbFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Resident memory once signed in, the floor of 500 tables painted (the main window's first
// paint, plus a settling pause), beside each bare window's once shown with the same pause.
void ResidentSignedIn(benchmark::State &state, const QString &databaseFile)
{
    if (databaseFile.isEmpty()) {
        state.SkipWithError("no database file");
        return;
    }
    BenchRunFolder folder(databaseFile);
    Resident bareTotal{0, 0};
    Resident bareChineseTotal{0, 0};
    Resident programTotal{0, 0};
    for (auto _ : state) {
        Started bare = StartBare(folder);
        QThread::msleep(500);
        const Resident bareResident = ResidentOf(*bare.process);
        Stop(*bare.process);
        Started bareChinese = StartBare(folder, true);
        QThread::msleep(500);
        const Resident bareChineseResident = ResidentOf(*bareChinese.process);
        Stop(*bareChinese.process);
        Started program = StartProgram(folder, QStringLiteral("sign-in"), "shown main");
        QThread::msleep(500);
        const Resident programResident = ResidentOf(*program.process);
        Stop(*program.process);
        if (bare.ms < 0 || bareChinese.ms < 0 || program.ms < 0 || bareResident.totalMb <= 0
            || bareChineseResident.totalMb <= 0 || programResident.totalMb <= 0) {
            state.SkipWithError("not signed in");
            return;
        }
        bareTotal.totalMb += bareResident.totalMb;
        bareTotal.anonymousMb += bareResident.anonymousMb;
        bareChineseTotal.totalMb += bareChineseResident.totalMb;
        bareChineseTotal.anonymousMb += bareChineseResident.anonymousMb;
        programTotal.totalMb += programResident.totalMb;
        programTotal.anonymousMb += programResident.anonymousMb;
        state.SetIterationTime(program.ms / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["bare_MB"] = bareTotal.totalMb / n;
    state.counters["bare_cjk_MB"] = bareChineseTotal.totalMb / n;
    state.counters["program_MB"] = programTotal.totalMb / n;
    state.counters["ratio"] = programTotal.totalMb / bareTotal.totalMb;
    state.counters["ratio_cjk"] = programTotal.totalMb / bareChineseTotal.totalMb;
    // The anonymous part alone: what the program itself holds, beside the bare window's.
    state.counters["bare_anon_MB"] = bareTotal.anonymousMb / n;
    state.counters["bare_cjk_anon_MB"] = bareChineseTotal.anonymousMb / n;
    state.counters["program_anon_MB"] = programTotal.anonymousMb / n;
}

void BM_ResidentSignedIn_500Tables(benchmark::State &state)
{
    ResidentSignedIn(state, DatabaseFile("tables.db", TablesOnly()));
}
BENCHMARK(BM_ResidentSignedIn_500Tables)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ResidentSignedIn_YearFile(benchmark::State &state)
{
    ResidentSignedIn(state, DatabaseFile("year.db", YearOfTradeSize::Year()));
}
BENCHMARK(BM_ResidentSignedIn_YearFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
