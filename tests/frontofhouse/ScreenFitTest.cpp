/*
 * Checks that every window of the sales path fits a till's screen, at several screen sizes.
 * ScreenFit sets up the offscreen platform with a screen file, and ScreenFitWithoutWindowManager
 * starts its own Xvfb server with no window manager. Both re-run this same program as a child with
 * BUFFET_SCREEN_FIT set to the size and a filter that selects only the ScreenFitChild tests. The
 * child checks that the screen it got matches that size. It then opens the sign-in, main,
 * open-table, keypad, checkout, purchase, stock-alarm and message-box windows, and checks each
 * frame against the screen's available area, each caption for clipping, and, on X, the stacking
 * order and the centring of message boxes. The parent passes only if the child exits with 0,
 * reports both child tests passed and skipped none.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"
#include "OpenTableFixture.h"
#include "support/FloorRows.h"
#include "support/GoodsRows.h"

#include "backoffice/StockAlarmWindow.h"
#include "frontofhouse/LoginWindow.h"
#include "frontofhouse/PurchaseWindow.h"
#include "frontofhouse/QuantityKeypad.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/WindowPlacement.h"
#include "platform/Windows.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>

// The offscreen platform takes its screen from a configuration file, so each screen size
// runs the sales path in a child process of this test program.

namespace {

// Its "WxH" value both makes the child tests run and tells them which available size to expect.
const char *const screenVariable = "BUFFET_SCREEN_FIT";
// Where the child saves a picture of each window, when set.
const char *const pictureVariable = "BUFFET_SCREEN_PICTURES";

// Screen size in pixels, used as the parameter of the parent tests.
struct ScreenSize
{
    int width;
    int height;
};

// Lets googletest print the parameter as, for example, 1024x768 in failure messages.
void PrintTo(const ScreenSize &size, std::ostream *out)
{
    *out << size.width << "x" << size.height;
}

// Runs this program's screen-fit children under the platform given and checks that each
// passed and none was skipped.
void RunChildren(QProcessEnvironment environment, const ScreenSize &size)
{
    environment.insert(QString::fromUtf8(screenVariable),
                       QStringLiteral("%1x%2").arg(size.width).arg(size.height));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ScreenFitChild.*")});
    // Waits up to 90 seconds. A child that hangs fails here, and the ASSERT leaves only this
    // helper.
    ASSERT_TRUE(child.waitForFinished(90000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // "2 tests" matches the two ScreenFitChild tests below. Adding or removing a child test means
    // changing this count.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << output.toStdString();
    // A child can exit with 0 while skipping, for example when SetUp skips. This keeps a skip from
    // counting as a pass.
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

class ScreenFit : public ::testing::TestWithParam<ScreenSize>
{
};

TEST_P(ScreenFit, every_window_of_the_sales_path_lies_inside_the_screen)
{
    const ScreenSize size = GetParam();
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // A single screen at 96 dpi with a device pixel ratio of 1, so logical pixels are physical
    // ones and the sizes compare directly.
    config.write(QStringLiteral(R"({"screens": [{"name": "till", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(size.width)
                     .arg(size.height)
                     .toUtf8());
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The configfile option makes the offscreen plugin take its screen from the file just written.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config.fileName());
    RunChildren(environment, size);
}

// 1366x768 and 1920x1080 are also run without a window manager below; 1920x1080 is not.
INSTANTIATE_TEST_SUITE_P(TillScreens, ScreenFit,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1366, 768},
                                           ScreenSize{1920, 1080}));

// A bare X session, as on a till that runs the program full-screen: a server of its own on a
// free display, no window manager (nothing frames, places, maximises or stacks windows).
class ScreenFitWithoutWindowManager : public ::testing::TestWithParam<ScreenSize>
{
};

TEST_P(ScreenFitWithoutWindowManager, every_window_of_the_sales_path_lies_inside_the_screen)
{
    const ScreenSize size = GetParam();
    QProcess server;
    // -displayfd 1 has the server choose a free display and print its number to standard output.
    // The third -screen field is the depth, and -nolisten tcp keeps it local.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width).arg(size.height),
                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // Xvfb writes the number of the display it took once it accepts connections.
    QByteArray display;
    // Each wait allows 10 seconds. The loop stops at the first newline, or when no output comes in
    // time.
    while (server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
        if (display.endsWith('\n'))
            break;
    }
    // Without a display number, the server did not start (it may be missing), and the parent test
    // is skipped, not the child.
    if (!display.endsWith('\n'))
        GTEST_SKIP() << "Xvfb could not start";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"),
                       QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
    // Keeps the child from carrying the current session's authority file over to this new server.
    environment.remove(QStringLiteral("XAUTHORITY"));
    RunChildren(environment, size);
    // Ends the server only after the child is done, since the child's windows live on it.
    server.terminate();
    server.waitForFinished(10000);
}

// Only the two smaller sizes, where the main window is expected to maximise.
INSTANTIATE_TEST_SUITE_P(TillScreens, ScreenFitWithoutWindowManager,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1366, 768}));

// The child's part: runs only under a configured screen.
class ScreenFitChild : public MainWindowTest, public FloorRows
{
protected:
    // googletest also runs this suite in the parent process, where the variable is empty, and
    // there the tests only skip.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(screenVariable))
            GTEST_SKIP() << "runs as a child of ScreenFit";
        MainWindowTest::SetUp();
        // Static, so the folder lives as long as the process and both child tests share one guard
        // folder.
        static QTemporaryDir guardFolder;
        SetSingleInstanceFolder(guardFolder.path());
        InstallWindowPlacement();
        // A fixed clock, so time shown in windows and on the ticket is the same on every run.
        SetClockForTests([] { return QDateTime(QDate(2024, 5, 6), QTime(12, 30, 15)); });
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), configuration.databasePassword));
        SetTextPrinterPdfFile(run.File(QStringLiteral("ticket.pdf")));
        available = QGuiApplication::primaryScreen()->availableGeometry();
        // Proves the platform took the requested screen. Without this, the fit checks could pass
        // against some other size.
        ASSERT_EQ(QStringLiteral("%1x%2").arg(available.width()).arg(available.height()),
                  qEnvironmentVariable(screenVariable));
    }

    // Mirrors the skip in SetUp. The base teardown must not run when its SetUp never did.
    void TearDown() override
    {
        if (qEnvironmentVariableIsEmpty(screenVariable))
            return;
        SetTextPrinterPdfFile({});
        SetClockForTests({});
        MainWindowTest::TearDown();
        // Database connections are closed after the base teardown, once no window uses them.
        CloseEveryConnection(DatabaseFilePath());
    }

    // The window with its frame lies inside the screen's available area.
    void ExpectInside(QWidget *shown, const char *name)
    {
        ASSERT_NE(shown, nullptr) << name;
        // Waiting for exposure and then handling pending events lets moves and resizes land before
        // the frame is read.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown)) << name;
        QCoreApplication::processEvents();
        const QRect frame = shown->frameGeometry();
        // Checks the frame geometry, not the inner geometry, so the title bar and borders count
        // where the platform draws them.
        EXPECT_TRUE(available.contains(frame)) << name << " at " << frame.x() << "," << frame.y()
                                               << " " << frame.width() << "x" << frame.height();
        const QString pictures = qEnvironmentVariable(pictureVariable);
        // On a real X server the whole screen, which shows where the window lies.
        if (!pictures.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
            shown->screen()->grabWindow(0).save(
                pictures
                + QStringLiteral("/x11-%1-%2.png")
                      .arg(qEnvironmentVariable(screenVariable), QString::fromUtf8(name)));
        else if (!pictures.isEmpty())
            shown->grab().save(
                pictures
                + QStringLiteral("/%1-%2.png")
                      .arg(qEnvironmentVariable(screenVariable), QString::fromUtf8(name)));
    }

    // Keypad buttons are named 超级按钮 followed by a number, and digit 0 is button 10. For "2" it
    // clicks 超级按钮2 then 确定. For "0" it would click 超级按钮10.
    void PressDigitsAndOk(QWidget *keypad, const QString &digits)
    {
        for (const QChar digit : digits)
            Click(keypad,
                  QStringLiteral("超级按钮%1").arg(digit == u'0' ? 10 : digit.digitValue()));
        Click(keypad, QStringLiteral("确定"));
        // Lets objects queued for deletion by OK go before the next step looks up a keypad again.
        RunDeferredDeletes();
    }

    // Each caption of the window shows whole: its text fits its label, and the label lies
    // inside the window.
    void ExpectCaptionsWhole(QWidget *shown, const char *name)
    {
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            // Wrapped labels do not overflow a line. Rich text would be measured with its tags.
            // Hidden and empty labels show nothing.
            if (!label->isVisibleTo(shown) || label->text().isEmpty() || label->wordWrap()
                || label->textFormat() == Qt::RichText)
                continue;
            const QRect inWindow(label->mapTo(shown, QPoint(0, 0)), label->size());
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
            // Measures the plain text with the label's own font against its contents rect, which
            // leaves out the frame and margins.
            EXPECT_LE(textWidth, label->contentsRect().width())
                << name << " " << label->objectName().toStdString() << " "
                << label->text().toStdString();
            // Only the left edge is checked against the window. The right edge is covered by the
            // width check above, not by this.
            EXPECT_GE(inWindow.left(), 0) << name << " " << label->objectName().toStdString();
        }
    }

    // The primary screen's available area, set in SetUp and used by every check.
    QRect available;
};

TEST_F(ScreenFitChild, sales_path)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("50"),
             QStringLiteral("KL"));
    AddGoods(QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("50"),
             QStringLiteral("XB"));
    AddGoods(QStringLiteral("冰红茶"), QStringLiteral("3"), QStringLiteral("50"),
             QStringLiteral("BHC"));
    PutVisit(5, QStringLiteral("使用中"), QStringLiteral("2024050001"),
             QStringLiteral("2024年05月06日11时00分00秒"), QStringLiteral("20"),
             QStringLiteral("130"));

    {
        // Held in a unique_ptr and scoped, so the sign-in window is deleted before the main window
        // opens.
        std::unique_ptr<LoginWindow> login(new LoginWindow(SignInFollowUp{}));
        login->show();
        ExpectInside(login.get(), "sign-in");
        ExpectCaptionsWhole(login.get(), "sign-in");
    }

    MainWindow *w = OpenMainWindow();
    // Rows count from zero, so row 4 is table 5, the visit put in above.
    w->FormForTests()->房间列表框1->setCurrentRow(4); // the panel shows the visit of table 5
    ExpectInside(w, "main");
    ExpectCaptionsWhole(w->FormForTests()->外形框1, "panel");
    // Where the screen has room the window keeps its size and place; elsewhere it reflows.
    if (available.height() >= 791 + 50 + 4) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_EQ(w->pos(), QPoint(50, 50));
        EXPECT_EQ(w->size(), QSize(996, 791));
    } else {
        // Both 768-high screens land here, with and without a window manager.
        EXPECT_TRUE(w->isMaximized());
        // Also where nothing acts on the request: the window covers the available area.
        EXPECT_TRUE(w->frameGeometry().width() >= available.width() - 8
                    && w->frameGeometry().height() >= available.height() - 34)
            << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    }
    EXPECT_TRUE(w->statusBar()->isVisible());
    // The status bar and the refresh button must both lie inside the screen, so the bottom of the
    // window is reachable even when maximised.
    EXPECT_TRUE(available.contains(
        QRect(w->statusBar()->mapToGlobal(QPoint(0, 0)), w->statusBar()->size())));
    EXPECT_TRUE(available.contains(QRect(w->FormForTests()->刷新按钮->mapToGlobal(QPoint(0, 0)),
                                         w->FormForTests()->刷新按钮->size())));

    // Open table 3 with three goods lines, each through the keypad.
    w->FormForTests()->房间列表框1->setCurrentRow(2);
    // Table 3 has no visit, so double-clicking it opens the open-table window.
    w->TableListDoubleClicked();
    OpenTableWindow *openTable = OpenTableWindow::Instance();
    ExpectInside(openTable, "open-table");
    Type(openTable, QStringLiteral("编辑框1"), QStringLiteral("2"));
    Type(openTable, QStringLiteral("编辑框2"), QStringLiteral("1"));
    QTreeWidget *goods = UnitOf<QTreeWidget>(openTable, QStringLiteral("商品列表"));
    bool keypadChecked = false;
    for (const char *name : {"可乐", "雪碧", "冰红茶"}) {
        DoubleClickRow(goods, GoodsRowNamed(goods, QString::fromUtf8(name)));
        // The keypad's placement is checked only on the first line. Later lines still go through
        // it.
        if (!keypadChecked) {
            ExpectInside(OpenTableKeypad::Instance(), "open-table-keypad");
            keypadChecked = true;
        }
        // Quantity 2 on each line, so the detail list gets three rows.
        PressDigitsAndOk(OpenTableKeypad::Instance(), QStringLiteral("2"));
    }
    QTreeWidget *detail = UnitOf<QTreeWidget>(openTable, QStringLiteral("商品明细表"));
    ASSERT_EQ(detail->topLevelItemCount(), 3);
    // A horizontal scroll bar would mean the columns do not fit the window's width.
    EXPECT_FALSE(detail->horizontalScrollBar()->isVisible());
    ExpectInside(openTable, "open-table-with-goods");
    Click(openTable, QStringLiteral("开台结算_按钮"));
    ExpectInside(CheckoutWindow::Instance(), "checkout");
    // The open-table window is deleted by hand, so its checkout window does not stay over the
    // purchase path.
    delete OpenTableWindow::Instance();
    RunDeferredDeletes();

    // Goods for the occupied table 5 through the purchase window.
    w->FormForTests()->房间列表框1->setCurrentRow(4);
    // Table 5 is in use, so double-clicking it opens the purchase window instead of the open-table
    // window.
    w->TableListDoubleClicked();
    auto *purchase = FindOpenWindow<PurchaseWindow>();
    ExpectInside(purchase, "purchase");
    QTreeWidget *purchaseGoods = UnitOf<QTreeWidget>(purchase, QStringLiteral("商品列表"));
    for (const char *name : {"可乐", "雪碧", "冰红茶"}) {
        DoubleClickRow(purchaseGoods, GoodsRowNamed(purchaseGoods, QString::fromUtf8(name)));
        if (QString::fromUtf8(name) == QStringLiteral("可乐"))
            ExpectInside(PurchaseKeypad::Instance(), "purchase-keypad");
        // Quantity 3 on each line. The keypad is looked up again each time, after the last one was
        // deleted.
        PressDigitsAndOk(PurchaseKeypad::Instance(), QStringLiteral("3"));
    }
    QTreeWidget *purchaseDetail = UnitOf<QTreeWidget>(purchase, QStringLiteral("商品明细表"));
    ASSERT_EQ(purchaseDetail->topLevelItemCount(), 3);
    EXPECT_FALSE(purchaseDetail->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(purchaseGoods->horizontalScrollBar()->isVisible());
    ExpectInside(purchase, "purchase-with-goods");
    purchase->close();
    RunDeferredDeletes();
}

// The windows on the X display from bottom to top, as the server stacks them.
QList<quint32> X11StackingOrder()
{
    // Returns an empty list when the platform is not X or the tree query fails. The caller's index
    // comparison then fails.
    QList<quint32> order;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return order;
    // Top-level windows are the root's children here, since no window manager puts frames around
    // them.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_tree_reply_t *tree
        = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return order;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        order.append(children[i]);
    // The xcb reply is allocated by the library and must be released with free.
    std::free(tree);
    return order;
}

TEST_F(ScreenFitChild, message_boxes_open_over_their_window_and_sign_in_windows_above_the_main)
{
    AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("50"),
             QStringLiteral("KL"));
    // What sign-in opens before the main window shows: the stock alarm.
    StockAlarmWindow *alarm = ShowStockAlarmWindow();
    // The alarm is exposed before the main window opens, as at a real sign-in.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alarm));
    MainWindow *w = OpenMainWindow();
    ExpectInside(w, "main");
    ExpectInside(alarm, "stock-alarm");
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCoreApplication::processEvents();
        const QList<quint32> order = X11StackingOrder();
        // A higher index is higher in the stack, so the alarm must lie above the main window,
        // which opened later.
        EXPECT_GT(order.indexOf(quint32(alarm->winId())), order.indexOf(quint32(w->winId())));
    }
    alarm->close();
    RunDeferredDeletes();

    // The real box, once with its window named and once with none (the window in use).
    SetDialogResponder({});
    for (QWidget *parent : {static_cast<QWidget *>(w), static_cast<QWidget *>(nullptr)}) {
        SCOPED_TRACE(parent ? "parent given" : "no parent");
        QRect box;
        // The zero timer runs inside ShowMessage's modal loop. It waits up to 5 seconds for the
        // box, checks it, records its frame and closes it.
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; },
                                  5000);
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!shown)
                return;
            ExpectInside(shown, parent ? "message-box" : "message-box-without-parent");
            box = shown->frameGeometry();
            shown->done(0);
        });
        ShowMessage(QStringLiteral("当前就是空台，无法打印"), 64, {}, parent);
        // A null rectangle means the timer never found a box, so this pass cannot go on.
        ASSERT_FALSE(box.isNull());
        // (The offscreen platform draws no frame where the placement reckons with one.)
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            continue;
        // Both passes compare with the main window's center. Without a parent, the box must still
        // center on the window in use, within 4 pixels as a Manhattan distance.
        const QPoint offset = box.center() - w->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4)
            << "box at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    }
}

} // namespace
