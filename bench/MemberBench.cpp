#include "BareBaseline.h"
#include "YearOfTrade.h"

#include "backoffice/MemberWindow.h"
#include "data/Configuration.h"
#include "data/Database.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/MemberLookup.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "ui_MemberWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString password = QStringLiteral("benchmembers12345");
constexpr int memberCount = 50000;

// A run folder with a copy of the year-sized database (50 000 members), or of the same file
// without its members.
class MemberDatabase
{
public:
    explicit MemberDatabase(bool withMembers = true)
    {
        runFolder = dir.path();
        configuration = Configuration{};
        configuration.databasePassword = password;
        path = DatabaseFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        ready = CopyYearOfTrade(path, password);
        if (ready && !withMembers) {
            DatabaseConnection connection;
            ready = connection.Connect(path, password)
                && connection.Execute(QStringLiteral("DELETE FROM 会员"));
        }
        SetClockForTests([] { return QDateTime(QDate(2025, 12, 31), QTime(20, 0)); });
        SetDialogResponder({[](const QString &, int, const QString &) { return 0; }, {}, {}});
    }
    ~MemberDatabase()
    {
        if (MemberWindow *open = FindOpenWindow<MemberWindow>())
            delete open;
        sharedDatabase.数据库连接1.Close();
        sharedDatabase.结算数据库连接.Close();
        sharedDatabase.会员数据库连接.Close();
        DatabaseConnection::ClosePhysicalFile(path);
        SetDialogResponder({});
        SetClockForTests({});
        runFolder.clear();
        configuration = Configuration{};
    }

    QTemporaryDir dir;
    QString path;
    bool ready = false;
};

// The member cards looked up in turn: spread over the whole table.
QString CardOfLookUp(int lookUp)
{
    return YearOfTradeCard(1 + int((qint64(lookUp) * 7919) % memberCount));
}

// Opens the member window as the menu does, lets it show its first rows, and closes it; the
// heap memory the open window holds is counted.
void OpenMemberWindows(benchmark::State &state, bool withMembers, const QString &comparison)
{
    MemberDatabase database(withMembers);
    if (!database.ready) {
        state.SkipWithError("no database");
        return;
    }
    LapTimer timer;
    double grown = 0;
    for (auto _ : state) {
        const double before = HeapInUseMegabytes();
        {
            LapTimer::Lap lap(timer);
            ShowMemberWindow(nullptr);
            QApplication::processEvents();
        }
        grown = std::max(grown, HeapInUseMegabytes() - before);
        state.PauseTiming();
        delete FindOpenWindow<MemberWindow>();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = grown;
    if (withMembers) {
        ReportAgainstBaseline(state, comparison, timer);
        state.counters["heap_over_empty_MB"]
            = grown - BaselineMeans().value(comparison + QStringLiteral(" heap"));
    } else {
        RecordBaseline(state, comparison, timer);
        BaselineMeans()[comparison + QStringLiteral(" heap")] = grown;
    }
}

void BM_MemberWindowOpen_NoMembers(benchmark::State &state)
{
    OpenMemberWindows(state, false, QStringLiteral("member window"));
}
BENCHMARK(BM_MemberWindowOpen_NoMembers)->Unit(benchmark::kMillisecond);

void BM_MemberWindowOpen_50000Members(benchmark::State &state)
{
    OpenMemberWindows(state, true, QStringLiteral("member window"));
}
BENCHMARK(BM_MemberWindowOpen_50000Members)->Unit(benchmark::kMillisecond);

// The look-up of a card by its number on a bare handle, every column read as text: the
// baseline of the till's look-up, whose pane has no window of its own here.
void BM_CardLookUpYear_BareSqlCipher(benchmark::State &state)
{
    MemberDatabase database;
    BareDatabase bare(database.path, password);
    if (!database.ready || !bare.Handle()) {
        state.SkipWithError("no database");
        return;
    }
    BareStatement members(bare.Handle(), "SELECT * FROM 会员 WHERE 卡号 = ? ORDER BY id");
    LapTimer timer;
    int lookUp = 0;
    for (auto _ : state) {
        LapTimer::Lap lap(timer);
        if (members.Text(1, CardOfLookUp(++lookUp).toUtf8()).ReadAll() != 1) {
            state.SkipWithError("the member was not found");
            break;
        }
    }
    RecordBaseline(state, QStringLiteral("card read"), timer);
}
BENCHMARK(BM_CardLookUpYear_BareSqlCipher)->Unit(benchmark::kMicrosecond);

// The baseline of the member window's look-up: its form on a plain dialog, its list showing the
// first members; the card's row is read on a bare handle into the boxes, and the dialog is
// repainted.
void BM_CardLookUpYear_BareMemberForm(benchmark::State &state)
{
    MemberDatabase database;
    BareDatabase bare(database.path, password);
    if (!database.ready || !bare.Handle()) {
        state.SkipWithError("no database");
        return;
    }
    QDialog window;
    Ui::MemberWindow form;
    form.setupUi(&window);
    QStandardItemModel firstMembers;
    {
        BareStatement first(bare.Handle(), "SELECT * FROM 会员 ORDER BY id LIMIT 100");
        while (first.Step() == SQLITE_ROW) {
            QList<QStandardItem *> cells;
            for (int column = 0; column < 15; ++column)
                cells << new QStandardItem(QString::fromUtf8(first.ColumnText(column)));
            firstMembers.appendRow(cells);
        }
    }
    form.超级列表框1->setModel(&firstMembers);
    window.show();
    QApplication::processEvents();
    // 卡号, 姓名, 地址, 工作单位, 电话, 手机, 身份证号, 消费次数, 消费金额, 消费积分, 已兑积分 by
    // column.
    const std::pair<QLineEdit *, int> boxes[]
        = {{form.编辑框_卡号, 1},      {form.编辑框_姓名, 2},      {form.编辑框_地址, 4},
           {form.编辑框_工作单位, 5},  {form.编辑框_电话, 6},      {form.编辑框_手机, 7},
           {form.编辑框_身份证号, 8},  {form.编辑框_消费次数, 10}, {form.编辑框_消费金额, 11},
           {form.编辑框_消费积分, 12}, {form.编辑框_已兑积分, 13}};
    BareStatement members(bare.Handle(), "SELECT * FROM 会员 WHERE 卡号 = ? ORDER BY id");
    LapTimer timer;
    int lookUp = 0;
    for (auto _ : state) {
        const QByteArray card = CardOfLookUp(++lookUp).toUtf8();
        LapTimer::Lap lap(timer);
        if (members.Reset().Text(1, card).Step() != SQLITE_ROW) {
            state.SkipWithError("the member was not found");
            break;
        }
        for (const auto &[box, column] : boxes)
            box->setText(QString::fromUtf8(members.ColumnText(column)));
        form.组合框_性别->setCurrentText(QString::fromUtf8(members.ColumnText(3)));
        form.日期框_生日->setDate(
            QDate::fromString(QString::fromUtf8(members.ColumnText(9).left(10)), Qt::ISODate));
        form.编辑框_注册时间->setText(QString::fromUtf8(members.ColumnText(14).left(10)));
        window.repaint();
    }
    RecordBaseline(state, QStringLiteral("card look-up"), timer);
}
BENCHMARK(BM_CardLookUpYear_BareMemberForm)->Unit(benchmark::kMicrosecond);

// A card scanned into the member window's card box, then Enter: the member is shown, and the
// window repainted as the person at the till waits for it.
void BM_CardLookUpYear_MemberWindow(benchmark::State &state)
{
    MemberDatabase database;
    if (!database.ready) {
        state.SkipWithError("no database");
        return;
    }
    ShowMemberWindow(nullptr);
    QApplication::processEvents();
    MemberWindow *window = FindOpenWindow<MemberWindow>();
    QLineEdit *cardBox = window->findChild<QLineEdit *>(QStringLiteral("编辑框_卡号"));
    QLineEdit *nameBox = window->findChild<QLineEdit *>(QStringLiteral("编辑框_姓名"));
    LapTimer timer;
    int lookUp = 0;
    for (auto _ : state) {
        const QString card = CardOfLookUp(++lookUp);
        LapTimer::Lap lap(timer);
        nameBox->clear();
        cardBox->setText(card);
        window->CardBoxCharTyped(13);
        window->repaint();
        if (nameBox->text().isEmpty()) {
            state.SkipWithError("the member was not shown");
            break;
        }
    }
    ReportAgainstBaseline(state, QStringLiteral("card look-up"), timer);
}
BENCHMARK(BM_CardLookUpYear_MemberWindow)->Unit(benchmark::kMicrosecond);

// The till's look-up at payment: the card typed into the checkout's card box lists the member
// in the hidden list and shows it; beside the bare read, as the pane here has no window.
void BM_CardLookUpYear_Till(benchmark::State &state)
{
    MemberDatabase database;
    if (!database.ready || !ConnectSharedDatabase()) {
        state.SkipWithError("no database");
        return;
    }
    QTreeWidget list;
    list.setColumnCount(6);
    QLineEdit cardBox;
    QLineEdit nameBox;
    QLineEdit pointsBox;
    MemberPane pane{&list, &cardBox, &nameBox, &pointsBox, {}};
    LapTimer timer;
    int lookUp = 0;
    for (auto _ : state) {
        const QString card = CardOfLookUp(++lookUp);
        LapTimer::Lap lap(timer);
        LookUpMemberByCard(card, pane);
        if (list.topLevelItemCount() != 1 || cardBox.text() != card) {
            state.SkipWithError("the member was not shown");
            break;
        }
    }
    ReportAgainstBaseline(state, QStringLiteral("card read"), timer);
}
BENCHMARK(BM_CardLookUpYear_Till)->Unit(benchmark::kMicrosecond);

} // namespace
