#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include <QContextMenuEvent>
#include <QSignalSpy>

namespace {

// Counts the right-button releases and context-menu requests that reach a widget.
class RightClickRecorder : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu
            || (event->type() == QEvent::MouseButtonRelease
                && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton))
            ++count;
        return false;
    }
};

// A right click as the window system delivers it: press, context-menu request, release.
void RightClick(QWidget *target)
{
    const QPoint point(5, 5);
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, point);
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QApplication::sendEvent(target, &request);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, point);
}

} // namespace

TEST_F(MainWindowTest, right_clicks_open_no_menu_while_an_html_view_has_the_focus)
{
    MainWindow *w = OpenMainWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTextBrowser *banner = w->FormForTests()->广告_超文本浏览框;
    QListWidget *floor = w->FormForTests()->房间列表框1;
    RightClickRecorder bannerRecorder;
    banner->viewport()->installEventFilter(&bannerRecorder);
    QSignalSpy floorMenu(floor, &QWidget::customContextMenuRequested);

    banner->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), banner);
    RightClick(banner->viewport());
    EXPECT_EQ(bannerRecorder.count, 0);

    // Elsewhere, with the focus elsewhere, right clicks behave as always.
    floor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), floor);
    RightClick(floor->viewport());
    EXPECT_EQ(floorMenu.count(), 1);

    // Left clicks and keyboard menu requests are not the filter's business.
    banner->setFocus();
    QTest::mouseClick(banner->viewport(), Qt::LeftButton);
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                   floor->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(floor->viewport(), &fromKeyboard);
    EXPECT_EQ(floorMenu.count(), 2);
}
