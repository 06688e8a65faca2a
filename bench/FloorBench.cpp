#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/NewDatabase.h"
#include "data/SignedInUser.h"
#include "frontofhouse/MainWindow.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int tableCount = 500;
constexpr int goodsLinesPerVisit = 4;
const QString password = QStringLiteral("benchfloor1234567");

// A run folder with 500 tables: every other one in a visit (some past the two-hour limit)
// with its bill and goods lines, the rest vacant, reserved or disabled.
class FloorDatabase
{
public:
    explicit FloorDatabase(const QDateTime &now)
    {
        runFolder = dir.path();
        configuration = Configuration{};
        configuration.databasePassword = password;
        const QString path = DatabaseFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        ready
            = CreateNewDatabase(path, password, QStringLiteral("admin"), QStringLiteral("admin123"))
            && connection.Connect(path, password) && Fill(now);
    }

    bool Fill(const QDateTime &now)
    {
        DatabaseConnection::Transaction transaction(connection);
        if (!connection.Execute(QStringLiteral("DELETE FROM 桌台")))
            return false;
        for (int number = 1; number <= tableCount; ++number) {
            const QString serial = QStringLiteral("2024%1").arg(number, 6, 10, QLatin1Char('0'));
            QString status = QStringLiteral("虚席以待");
            if (number % 2 == 0)
                status = number % 6 == 0 ? QStringLiteral("超时了") : QStringLiteral("使用中");
            else if (number % 5 == 0)
                status = QStringLiteral("预留中");
            else if (number % 7 == 0)
                status = QStringLiteral("停用中");
            const bool visit = number % 2 == 0;
            const QString start
                = visit ? DateTimeText(now.addSecs(-60 * (number % 240))) : QString();
            if (!connection.Execute(QStringLiteral("INSERT INTO 桌台 (桌号, 状态, 流水编号, 时间, "
                                                   "押金, 消费金额) VALUES (?, ?, ?, ?, ?, ?)"),
                                    {number, status, visit ? serial : QString(), start,
                                     visit ? QStringLiteral("30") : QString(),
                                     visit ? QStringLiteral("158") : QString()}))
                return false;
            if (!visit)
                continue;
            if (!connection.Execute(QStringLiteral("INSERT INTO 账单 (桌号, 人次, 价格, 押金, "
                                                   "流水编号) VALUES (?, '3', '158', '30', ?)"),
                                    {QString::number(number), serial}))
                return false;
            for (int line = 0; line < goodsLinesPerVisit; ++line) {
                if (!connection.Execute(QStringLiteral("INSERT INTO 酒水账单 (商品名称, 商品价格, "
                                                       "数量, 单位, 流水编号) VALUES "
                                                       "('啤酒', '6', '2', '瓶', ?)"),
                                        {serial}))
                    return false;
            }
        }
        return transaction.Commit();
    }

    QTemporaryDir dir;
    DatabaseConnection connection;
    bool ready = false;
};

// One minute refresh of the floor: the seat list reloaded, then the table list and the watch.
void BM_FloorMinuteRefresh(benchmark::State &state)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0, 30));
    SetClockForTests([now] { return now; });
    SetOnlineProbe([] { return false; });
    SetDialogResponder({[](const QString &, int, const QString &) { return 0; }, {}, {}});
    const QString previousFolder = QDir::currentPath();
    {
        FloorDatabase database(now);
        if (!database.ready) {
            state.SkipWithError("no database");
        } else {
            QDir::setCurrent(database.dir.path()); // the skin files go to the current folder
            currentUser.permissions = QVector<QString>(permissionItemCount, QStringLiteral("1"));
            auto window = std::make_unique<MainWindow>();
            for (auto _ : state) {
                window->ReloadSeatList();
                window->RefreshTableListAndTimeouts();
            }
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QDir::setCurrent(previousFolder);
    }
    currentUser = SignedInUser{};
    SetDialogResponder({});
    SetOnlineProbe({});
    SetClockForTests({});
    runFolder.clear();
    configuration = Configuration{};
}
BENCHMARK(BM_FloorMinuteRefresh)->Unit(benchmark::kMillisecond);

} // namespace
