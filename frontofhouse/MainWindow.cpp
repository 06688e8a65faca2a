/*
 * Builds the cashier's main window and starts it up. The constructor sets up the form, sizes the
 * goods columns, builds the status bar and tray icon, connects every signal and starts the
 * owner-report timer. It then calls MainWindowCreated, which runs in a fixed order: the memo, the
 * database connection, the settings and then the signed-in user's floor, title and status texts. A
 * guarded pointer lets Instance reach the window from elsewhere. Resizes re-lay the floor and
 * panel to the window's size, and closes go through MainWindowCloseRequested.
 */
#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "data/SignedInUser.h"
#include "frontofhouse/AdBanner.h"
#include "frontofhouse/Memo.h"
#include "platform/BrowserMouseFilter.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Skin.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <utility>

namespace {

// QPointer clears itself when the window is destroyed, so Instance then returns nullptr instead of
// a dangling pointer.
QPointer<MainWindow> instance;

struct StatusPart
{
    // Fixed pixel width of the cell; BuildStatusBar ignores it for the first part, which stretches
    // instead.
    int width;
    const char *picture; // resource path or nullptr
    const char *text;
};

// Widths, pictures and first texts of the seven status-bar parts.
constexpr StatusPart statusPartTable[] = {
    {600, ":/mainwindow/status/bubble.png", ""},
    {80, ":/mainwindow/status/person.png", "用户名："},
    {80, nullptr, ""},
    {40, nullptr, "权限："},
    {80, nullptr, ""},
    {100, nullptr, "开发单位："},
    {300, nullptr, ""},
};

} // namespace

// The timers are children of the window, so that they are found by their names.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , 监视时钟(this)
    , 老板发邮件时钟(this)
{
    instance = this;
    ui->setupUi(this);
    move(50, 50);
    监视时钟.setObjectName(QStringLiteral("监视时钟"));
    老板发邮件时钟.setObjectName(QStringLiteral("老板发邮件时钟"));
    // Two ticks a second, so no second is skipped; OwnerReportTimerTick drops the second tick that
    // falls in the same second.
    老板发邮件时钟.setInterval(500);

    // The goods of a visit fit the panel's width: the name gets the room.
    for (int column : {0, 2, 3, 4})
        ui->商品明细表->setColumnWidth(column, 58);
    ui->商品明细表->setColumnWidth(1, 140);

    // Must come before MainWindowCreated, whose status texts are written into the labels built
    // here.
    BuildStatusBar();
    BuildTrayIcon();
    ConnectMenus();
    ConnectToolbar();
    ConnectCalls();
    ConnectFloorEvents();
    ConnectTableOperations();
    connect(&老板发邮件时钟, &QTimer::timeout, this, &MainWindow::OwnerReportTimerTick);
    老板发邮件时钟.start();

    MainWindowCreated();
}

MainWindow::~MainWindow()
{
    MainWindowDestroying();
}

MainWindow *MainWindow::Instance()
{
    return instance.data();
}

void MainWindow::MainWindowCreated()
{
    AttachSkin();
    InstallBrowserMouseFilter(ui->广告_超文本浏览框);
    LoadMemo();
    // Connected before ApplySignedInUser, which reads 桌台 through sharedDatabase.数据库连接1.
    ConnectSharedDatabaseOrTell();
    LoadCurrentSettings();
    ApplySignedInUser();
    StartAdBanner();
}

void MainWindow::LoadMemo()
{
    ui->备忘录编辑框->setPlainText(ReadMemo());
    // Bound after the first fill, so that reading the memo does not write it back.
    connect(ui->备忘录编辑框, &QPlainTextEdit::textChanged, this, &MainWindow::SaveMemo);
}

void MainWindow::SaveMemo()
{
    const WriteResult saved = SaveMemoText(ui->备忘录编辑框->toPlainText());
    // std::exchange returns the old flag, so only the first failure after a success shows the
    // warning; a later successful save re-arms it.
    if (saved)
        memoFailureShown = false;
    else if (!std::exchange(memoFailureShown, true))
        ShowMessage(WriteFailureText(saved.failure, QStringLiteral("Config.ini")),
                    MessageStyle::Warning, {}, this);
}

void MainWindow::StartAdBanner()
{
    AdBanner::EnsureDefaultPage();
    adBanner = new AdBanner(ui->广告_超文本浏览框, this);
    adBanner->Start();
}

void MainWindow::ApplySignedInUser()
{
    setWindowTitle(currentSettings.shopName + QStringLiteral("-Kestrune自助餐厅管理系统"));
    // Part numbers index statusPartTable: 2, 4 and 6 are the empty cells after "用户名：", "权限：" and
    // "开发单位：".
    SetStatusText(4, currentUser.userType);
    SetStatusText(2, currentUser.userName);
    SetStatusText(6, QStringLiteral("欢迎使用Kestrune软件"));
    RefreshTableListAndTimeouts();
    FillSeatList();
    // The one-second monitor starts only once the floor has been filled.
    监视时钟.start(1000);
    // Making the first seat row current raises currentItemChanged, which SelectTable handles, so
    // the panel shows a table from the start.
    if (ui->隐藏座号列表框->topLevelItemCount() > 0)
        ui->隐藏座号列表框->setCurrentItem(ui->隐藏座号列表框->topLevelItem(0));
    ApplyPermissions();
    OpenStockAlarmIfStockLow();
}

void MainWindow::BuildStatusBar()
{
    // The first part gives way when the window is narrow, so that the user's name and the
    // other parts stay in sight.
    auto *bar = new QWidget(ui->状态条1);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    int number = 0;
    for (const StatusPart &part : statusPartTable) {
        auto *cell = new QFrame(bar);
        cell->setObjectName(QStringLiteral("状态条1部分%1").arg(number++));
        cell->setFrameShape(QFrame::StyledPanel);
        cell->setFrameShadow(QFrame::Sunken);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(2, 0, 2, 0);
        cellLayout->setSpacing(2);
        if (part.picture) {
            auto *picture = new QLabel(cell);
            picture->setPixmap(QPixmap(QString::fromLatin1(part.picture)));
            cellLayout->addWidget(picture);
        }
        auto *text = new QLabel(QString::fromUtf8(part.text), cell);
        cellLayout->addWidget(text, 1);
        // statusParts keeps only the text labels, so index n is part n's text whether or not the
        // part has a picture.
        statusParts.append(text);
        // A size of 1 means the part just added is the first one.
        if (statusParts.size() == 1) {
            cell->setMinimumWidth(0);
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(cell, 1);
        } else {
            cell->setFixedWidth(part.width);
            layout->addWidget(cell);
        }
    }
    ui->状态条1->addWidget(bar, 1);
}

void MainWindow::SetStatusText(int part, const QString &text)
{
    // Out-of-range part numbers are ignored.
    if (part >= 0 && part < statusParts.size())
        statusParts[part]->setText(text);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    LayoutMainWindow();
}

void MainWindow::LayoutMainWindow()
{
    const int w = width();
    const int h = height();
    QWidget *tableList = ui->房间列表框1;
    QWidget *panel = ui->外形框1;

    // Right-hand panel's space is kept at the window's right edge: with a width of 1200, the list
    // is 769 wide and the panel sits at x 774, leaving a 5-pixel gap.
    tableList->resize(w - 431, tableList->height());
    panel->move(w - 426, panel->y());
    // The panel is resized first because the next two lines read its new height: with a height of
    // 800, the panel is 665 high, the goods table 187 high, and the misc frame sits at y 410.
    panel->resize(panel->width(), h - 135);
    tableList->resize(tableList->width(), h - 135);
    ui->商品明细表->resize(ui->商品明细表->width(), panel->height() - 478);
    ui->杂项外形框->move(ui->杂项外形框->x(), panel->height() - 255);
    ui->工具条1->resize(w - 431, ui->工具条1->height());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The event is accepted only when MainWindowCloseRequested returns true.
    if (MainWindowCloseRequested())
        event->accept();
    else
        event->ignore();
}
