#include "BareBaseline.h"
#include "YearOfTrade.h"

#include "data/Configuration.h"
#include "data/SignedInUser.h"
#include "frontofhouse/MainWindow.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

namespace {

const QString password = QStringLiteral("benchtableclick12");
const QString comparison = QStringLiteral("table click");

// A run folder with a copy of the year-sized database: 500 tables, every other one in use.
class ClickDatabase
{
public:
    ClickDatabase()
    {
        runFolder = dir.path();
        configuration = Configuration{};
        configuration.databasePassword = password;
        path = DatabaseFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        ready = CopyYearOfTrade(path, password);
    }
    ~ClickDatabase()
    {
        runFolder.clear();
        configuration = Configuration{};
    }

    QTemporaryDir dir;
    QString path;
    bool ready = false;
};

// The two reads of a click on a table in use, on a bare handle: its bill rows and its goods
// lines by serial, every column read as text.
void BM_TableClickYear_BareSqlCipher(benchmark::State &state)
{
    ClickDatabase database;
    BareDatabase bare(database.path, password);
    if (!database.ready || !bare.Handle()) {
        state.SkipWithError("no database");
        return;
    }
    QByteArray serials[2];
    {
        BareStatement serial(bare.Handle(),
                             "SELECT 流水编号 FROM 桌台 WHERE 桌号 IN (2, 4) ORDER BY 编号");
        for (QByteArray &text : serials) {
            serial.Step();
            text = serial.ColumnText(0);
        }
    }
    BareStatement bills(bare.Handle(), "SELECT * FROM 账单 WHERE 流水编号 = ? ORDER BY 编号");
    BareStatement lines(bare.Handle(), "SELECT * FROM 酒水账单 WHERE 流水编号 = ? ORDER BY 编号");
    LapTimer timer;
    int click = 0;
    for (auto _ : state) {
        LapTimer::Lap lap(timer);
        const QByteArray &serial = serials[++click % 2];
        if (bills.Text(1, serial).ReadAll() != 1 || lines.Text(1, serial).ReadAll() < 1) {
            state.SkipWithError("the visit was not found");
            break;
        }
    }
    RecordBaseline(state, comparison, timer);
}
BENCHMARK(BM_TableClickYear_BareSqlCipher)->Unit(benchmark::kMicrosecond);

// A click on a table in use on the main window's floor: the panel loads the visit's bill rows
// and goods lines. Tables 2 and 4 are clicked in turn, so that every click loads a visit.
void BM_TableClickYear_MainWindow(benchmark::State &state)
{
    const QDateTime now(QDate(2025, 12, 31), QTime(22, 30, 0));
    SetClockForTests([now] { return now; });
    SetOnlineProbe([] { return false; });
    SetDialogResponder({[](const QString &, int, const QString &) { return 0; }, {}, {}});
    const QString previousFolder = QDir::currentPath();
    {
        ClickDatabase database;
        if (!database.ready) {
            state.SkipWithError("no database");
        } else {
            QDir::setCurrent(database.dir.path()); // the skin files go to the current folder
            currentUser.permissions = QVector<QString>(permissionItemCount, QStringLiteral("1"));
            auto window = std::make_unique<MainWindow>();
            window->ReloadSeatList();
            window->RefreshTableListAndTimeouts();
            QTreeWidget *seats = window->FormForTests()->隐藏座号列表框;
            QTreeWidgetItem *tables[2] = {seats->topLevelItem(1), seats->topLevelItem(3)};
            LapTimer timer;
            int click = 0;
            if (!tables[0] || !tables[1]) {
                state.SkipWithError("no tables in use");
            } else {
                for (auto _ : state) {
                    LapTimer::Lap lap(timer);
                    seats->setCurrentItem(tables[++click % 2]);
                }
                if (window->FormForTests()->超级列表框1->topLevelItemCount() != 1)
                    state.SkipWithError("the visit's bill was not listed");
            }
            ReportAgainstBaseline(state, comparison, timer);
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QDir::setCurrent(previousFolder);
    }
    currentUser = SignedInUser{};
    SetDialogResponder({});
    SetOnlineProbe({});
    SetClockForTests({});
}
BENCHMARK(BM_TableClickYear_MainWindow)->Unit(benchmark::kMicrosecond);

} // namespace
