#include "BareBaseline.h"
#include "YearOfTrade.h"

#include "data/Configuration.h"
#include "data/SignedInUser.h"
#include "frontofhouse/MainWindow.h"
#include "frontofhouse/TableStatusIcons.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMainWindow>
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

// Fills a list with the rows the statement gives, the chosen columns as text, and readies the
// statement to run again; returns the rows.
int FillList(QTreeWidget *list, BareStatement &statement, std::initializer_list<int> columns)
{
    list->clear();
    int rows = 0;
    for (; statement.Step() == SQLITE_ROW; ++rows) {
        auto *item = new QTreeWidgetItem(list);
        int shown = 0;
        for (const int column : columns)
            item->setText(shown++, QString::fromUtf8(statement.ColumnText(column)));
    }
    statement.Reset();
    return rows;
}

// The bare baseline: the main window's form on a plain window, its floor holding the 500
// tables' numbers and pictures; a click reads the visit's bill rows and goods lines by serial
// on a bare handle, puts them and the bill's figures in the panel, and the window is repainted.
void BM_TableClickYear_BareSqlCipher(benchmark::State &state)
{
    ClickDatabase database;
    BareDatabase bare(database.path, password);
    if (!database.ready || !bare.Handle()) {
        state.SkipWithError("no database");
        return;
    }
    QMainWindow window;
    Ui::MainWindow form;
    form.setupUi(&window);
    QByteArray serials[2];
    {
        BareStatement floor(bare.Handle(), "SELECT 桌号, 状态 FROM 桌台 ORDER BY 编号");
        while (floor.Step() == SQLITE_ROW) {
            auto *table = new QListWidgetItem(QString::fromUtf8(floor.ColumnText(0)));
            table->setIcon(
                TableStatusIcon(TableStatusPicture(QString::fromUtf8(floor.ColumnText(1)))));
            form.房间列表框1->addItem(table);
        }
        BareStatement serial(bare.Handle(),
                             "SELECT 流水编号 FROM 桌台 WHERE 桌号 IN (2, 4) ORDER BY 编号");
        for (QByteArray &text : serials) {
            serial.Step();
            text = serial.ColumnText(0);
        }
    }
    window.show();
    QApplication::processEvents();
    BareStatement bills(bare.Handle(), "SELECT * FROM 账单 WHERE 流水编号 = ? ORDER BY 编号");
    BareStatement lines(bare.Handle(), "SELECT * FROM 酒水账单 WHERE 流水编号 = ? ORDER BY 编号");
    LapTimer timer;
    int click = 0;
    for (auto _ : state) {
        LapTimer::Lap lap(timer);
        const QByteArray &serial = serials[++click % 2];
        // 编号, 人次, 价格, 押金 of the bill rows; 编号, 商品名称, 商品价格, 数量, 单位 of the
        // lines.
        if (FillList(form.超级列表框1, bills.Text(1, serial), {0, 2, 5, 6}) != 1
            || FillList(form.商品明细表, lines.Text(1, serial), {0, 1, 2, 3, 4}) < 1) {
            state.SkipWithError("the visit was not found");
            break;
        }
        const QTreeWidgetItem *bill = form.超级列表框1->topLevelItem(0);
        form.标签1->setText(QString::number(click % 2 ? 4 : 2));
        form.流水->setText(QString::fromUtf8(serial));
        form.流水编号->setText(QString::fromUtf8(serial));
        form.押金->setText(bill->text(3));
        form.合计金额->setText(bill->text(2));
        window.repaint();
    }
    RecordBaseline(state, comparison, timer);
}
BENCHMARK(BM_TableClickYear_BareSqlCipher)->Unit(benchmark::kMicrosecond);

// A click on a table in use on the main window's floor: the panel loads the visit's bill rows
// and goods lines, and the window is repainted, as the cashier waits for it. Tables 2 and 4
// are clicked in turn, so that every click loads a visit.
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
            window->show();
            QApplication::processEvents();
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
                    window->repaint();
                }
                if (window->FormForTests()->超级列表框1->topLevelItemCount() != 1)
                    state.SkipWithError("the visit's bill was not listed");
            }
            ReportAgainstBaseline(state, comparison, timer);
            window.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
