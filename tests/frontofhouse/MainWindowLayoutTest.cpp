/*
 * Resizes the main window to three sizes and checks that only the table list, the side panel, the
 * goods table's height, the misc frame's top and the tool bar's width follow the new size, while
 * the banner frame and the tool bar's top stay where they were at the start.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include <QToolBar>

namespace {

// The expected geometry for one window size; the goods table keeps its top-left corner and width,
// and only its height is listed.
struct LayoutCase
{
    QSize window;
    QRect tableList;
    QRect panel;
    int goodsHeight;
    int miscTop;
    int toolbarWidth;
};

} // namespace

TEST_F(MainWindowTest, resizing_moves_only_the_floor_the_panel_and_the_tool_bar)
{
    MainWindow *w = OpenMainWindow();
    Ui::MainWindow *ui = w->FormForTests();
    const QRect banner = ui->外形框4->geometry();
    const QRect goods = ui->商品明细表->geometry();
    const QRect misc = ui->杂项外形框->geometry();
    const int toolbarTop = ui->工具条1->y();

    // In every case the table list is 431 narrower and 135 shorter than the window, the panel
    // starts 2 pixels after it and stays 411 wide, and the misc frame's top is 223 below the goods
    // table's height; for example, 996 × 791 gives 565 × 656 and a panel at 3 + 565 + 2 = 570.
    const LayoutCase cases[] = {
        {{996, 791}, {3, 57, 565, 656}, {570, 57, 411, 656}, 178, 401, 565},
        {{1280, 1000}, {3, 57, 849, 865}, {854, 57, 411, 865}, 387, 610, 849},
        {{900, 700}, {3, 57, 469, 565}, {474, 57, 411, 565}, 87, 310, 469},
    };
    for (const LayoutCase &c : cases) {
        w->resize(c.window);
        // The resize is handled through events, so they are processed before the geometry is read.
        QCoreApplication::processEvents();
        ASSERT_EQ(w->size(), c.window);
        EXPECT_EQ(ui->房间列表框1->geometry(), c.tableList) << c.window.width();
        EXPECT_EQ(ui->外形框1->geometry(), c.panel) << c.window.width();
        EXPECT_EQ(ui->商品明细表->geometry(),
                  QRect(goods.topLeft(), QSize(goods.width(), c.goodsHeight)));
        EXPECT_EQ(ui->杂项外形框->geometry(), QRect(QPoint(misc.x(), c.miscTop), misc.size()));
        EXPECT_EQ(ui->工具条1->width(), c.toolbarWidth);
        EXPECT_EQ(ui->工具条1->y(), toolbarTop);
        EXPECT_EQ(ui->外形框4->geometry(), banner);
    }
}
