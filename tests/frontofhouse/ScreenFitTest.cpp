#include "ui_MainWindow.h"

#include "MainWindowFixture.h"
#include "OpenTableFixture.h"
#include "support/FloorRows.h"

#include "frontofhouse/LoginWindow.h"
#include "frontofhouse/PurchaseWindow.h"
#include "frontofhouse/QuantityKeypad.h"
#include "platform/SingleInstance.h"
#include "platform/WindowPlacement.h"
#include "platform/Windows.h"

#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>

// The offscreen platform takes its screen from a configuration file, so each screen size
// runs the sales path in a child process of this test program.

namespace {

const char *const screenVariable = "BUFFET_SCREEN_FIT";
// Where the child saves a picture of each window, when set.
const char *const pictureVariable = "BUFFET_SCREEN_PICTURES";

struct ScreenSize
{
    int width;
    int height;
};

void PrintTo(const ScreenSize &size, std::ostream *out)
{
    *out << size.width << "x" << size.height;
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
    config.write(QStringLiteral(R"({"screens": [{"name": "till", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(size.width)
                     .arg(size.height)
                     .toUtf8());
    config.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config.fileName());
    environment.insert(QString::fromUtf8(screenVariable),
                       QStringLiteral("%1x%2").arg(size.width).arg(size.height));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ScreenFitChild.*")});
    ASSERT_TRUE(child.waitForFinished(90000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(TillScreens, ScreenFit,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1366, 768},
                                           ScreenSize{1920, 1080}));

// The child's part: runs only under a configured screen.
class ScreenFitChild : public MainWindowTest, public FloorRows
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(screenVariable))
            GTEST_SKIP() << "runs as a child of ScreenFit";
        MainWindowTest::SetUp();
        static QTemporaryDir guardFolder;
        SetSingleInstanceFolder(guardFolder.path());
        InstallWindowPlacement();
        SetClockForTests([] { return QDateTime(QDate(2024, 5, 6), QTime(12, 30, 15)); });
        ASSERT_TRUE(db.Connect(DatabaseFilePath(), configuration.databasePassword));
        SetTextPrinterPdfFile(run.File(QStringLiteral("ticket.pdf")));
        available = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(QStringLiteral("%1x%2").arg(available.width()).arg(available.height()),
                  qEnvironmentVariable(screenVariable));
    }

    void TearDown() override
    {
        if (qEnvironmentVariableIsEmpty(screenVariable))
            return;
        SetTextPrinterPdfFile({});
        SetClockForTests({});
        floorSelection = {};
        MainWindowTest::TearDown();
        CloseEveryConnection(DatabaseFilePath());
    }

    // The window with its frame lies inside the screen's available area.
    void ExpectInside(QWidget *shown, const char *name)
    {
        ASSERT_NE(shown, nullptr) << name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown)) << name;
        QCoreApplication::processEvents();
        const QRect frame = shown->frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << name << " at " << frame.x() << "," << frame.y()
                                               << " " << frame.width() << "x" << frame.height();
        const QString pictures = qEnvironmentVariable(pictureVariable);
        if (!pictures.isEmpty())
            shown->grab().save(
                pictures
                + QStringLiteral("/%1-%2.png")
                      .arg(qEnvironmentVariable(screenVariable), QString::fromUtf8(name)));
    }

    void PressDigitsAndOk(QWidget *keypad, const QString &digits)
    {
        for (const QChar digit : digits)
            Click(keypad,
                  QStringLiteral("超级按钮%1").arg(digit == u'0' ? 10 : digit.digitValue()));
        Click(keypad, QStringLiteral("确定"));
        RunDeferredDeletes();
    }

    // Each caption of the window shows whole: its text fits its label, and the label lies
    // inside the window.
    void ExpectCaptionsWhole(QWidget *shown, const char *name)
    {
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(shown) || label->text().isEmpty() || label->wordWrap()
                || label->textFormat() == Qt::RichText)
                continue;
            const QRect inWindow(label->mapTo(shown, QPoint(0, 0)), label->size());
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(textWidth, label->contentsRect().width())
                << name << " " << label->objectName().toStdString() << " "
                << label->text().toStdString();
            EXPECT_GE(inWindow.left(), 0) << name << " " << label->objectName().toStdString();
        }
    }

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
        std::unique_ptr<LoginWindow> login(new LoginWindow);
        login->show();
        ExpectInside(login.get(), "sign-in");
        ExpectCaptionsWhole(login.get(), "sign-in");
    }

    MainWindow *w = OpenMainWindow();
    w->FormForTests()->房间列表框1->setCurrentRow(4); // the panel shows the visit of table 5
    ExpectInside(w, "main");
    ExpectCaptionsWhole(w->FormForTests()->外形框1, "panel");
    // Where the screen has room the window keeps its size and place; elsewhere it reflows.
    if (available.height() >= 791 + 50 + 4) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_EQ(w->pos(), QPoint(50, 50));
        EXPECT_EQ(w->size(), QSize(996, 791));
    } else {
        EXPECT_TRUE(w->isMaximized());
    }
    EXPECT_TRUE(w->statusBar()->isVisible());
    EXPECT_TRUE(available.contains(
        QRect(w->statusBar()->mapToGlobal(QPoint(0, 0)), w->statusBar()->size())));
    EXPECT_TRUE(available.contains(QRect(w->FormForTests()->刷新按钮->mapToGlobal(QPoint(0, 0)),
                                         w->FormForTests()->刷新按钮->size())));

    // Open table 3 with three goods lines, each through the keypad.
    w->FormForTests()->房间列表框1->setCurrentRow(2);
    w->TableListDoubleClicked();
    OpenTableWindow *openTable = OpenTableWindow::Instance();
    ExpectInside(openTable, "open-table");
    Type(openTable, QStringLiteral("编辑框1"), QStringLiteral("2"));
    Type(openTable, QStringLiteral("编辑框2"), QStringLiteral("1"));
    QTreeWidget *goods = UnitOf<QTreeWidget>(openTable, QStringLiteral("商品列表"));
    bool keypadChecked = false;
    for (const char *name : {"可乐", "雪碧", "冰红茶"}) {
        DoubleClickRow(goods, GoodsRowNamed(goods, QString::fromUtf8(name)));
        if (!keypadChecked) {
            ExpectInside(OpenTableKeypad::Instance(), "open-table-keypad");
            keypadChecked = true;
        }
        PressDigitsAndOk(OpenTableKeypad::Instance(), QStringLiteral("2"));
    }
    QTreeWidget *detail = UnitOf<QTreeWidget>(openTable, QStringLiteral("商品明细表"));
    ASSERT_EQ(detail->topLevelItemCount(), 3);
    EXPECT_FALSE(detail->horizontalScrollBar()->isVisible());
    ExpectInside(openTable, "open-table-with-goods");
    Click(openTable, QStringLiteral("开台结算_按钮"));
    ExpectInside(CheckoutWindow::Instance(), "checkout");
    delete OpenTableWindow::Instance();
    RunDeferredDeletes();

    // Goods for the occupied table 5 through the purchase window.
    w->FormForTests()->房间列表框1->setCurrentRow(4);
    w->TableListDoubleClicked();
    auto *purchase = FindOpenWindow<PurchaseWindow>();
    ExpectInside(purchase, "purchase");
    QTreeWidget *purchaseGoods = UnitOf<QTreeWidget>(purchase, QStringLiteral("商品列表"));
    for (const char *name : {"可乐", "雪碧", "冰红茶"}) {
        DoubleClickRow(purchaseGoods, GoodsRowNamed(purchaseGoods, QString::fromUtf8(name)));
        if (QString::fromUtf8(name) == QStringLiteral("可乐"))
            ExpectInside(PurchaseKeypad::Instance(), "purchase-keypad");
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

} // namespace
