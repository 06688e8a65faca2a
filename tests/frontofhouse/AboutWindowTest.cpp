/*
 * Checks the about window two ways. Through the main window, a queued modal handler inspects the
 * window and closes it. On its own, a zero-delay timer does the same work inside the window's
 * modal loop. CheckAndClose checks modality, title, size, and each unit's text and geometry. It
 * then presses the button and flushes deferred deletes so a closed window is seen as gone.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "backoffice/AboutWindow.h"
#include "platform/Windows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// The text box must hold exactly this, paragraph breaks and the trailing blank line included,
// since the comparison below is exact.
const char *const description
    = "Kestrune自助餐厅管理系统从自助餐企业的特征和实际需求出发，提供客户用餐计时、到时提醒、"
      "快捷准确的前台收银系统、提供有效的经营成本控制和财务管理等等。\n\n"
      "Kestrune自助餐厅管理系统界面简洁优美，操作直观简单，无需专门培训即可正常使用。适用于各类"
      "自助餐厅、西餐厅、快餐、酒吧、茶楼、咖啡厅等大中小型餐饮企业。\n\n"
      "Kestrune也蛮可爱的啊！\n\n";

// Checks the open about window and closes it with its button.
int CheckAndClose(QDialog *dialog)
{
    EXPECT_EQ(dialog, FindOpenWindow<AboutWindow>());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("关于Kestrune"));
    EXPECT_EQ(dialog->size(), QSize(481, 386));
    auto *welcome = dialog->findChild<QLabel *>(QStringLiteral("标签5"));
    auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("编辑框1"));
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("按钮1"));
    // Without these units the checks below would dereference null, so the handler records one
    // failure and stops there.
    if (!welcome || !text || !button) {
        ADD_FAILURE() << "a unit of the about window is missing";
        return 0;
    }
    EXPECT_EQ(welcome->text(), QStringLiteral("欢迎使用Kestrune自助餐管理系统"));
    EXPECT_EQ(welcome->geometry(), QRect(81, 19, 320, 40));
    EXPECT_EQ(text->toPlainText(), QString::fromUtf8(description));
    EXPECT_EQ(text->geometry(), QRect(24, 88, 432, 208));
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(button->text(), QStringLiteral("了解了！"));
    EXPECT_EQ(button->geometry(), QRect(373, 320, 80, 24));
    button->click();
    // The button's close schedules deletion; posting the DeferredDelete events here makes the
    // window drop out of FindOpenWindow before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindOpenWindow<AboutWindow>(), nullptr);
    return 0;
}

} // namespace

TEST_F(MainWindowTest, about_window_opens_from_the_menu_and_the_tool_bar_and_closes_on_its_button)
{
    MainWindow *w = OpenMainWindow();
    // Each trigger consumes one queued handler, so one is queued before each of the two ways in.
    dialogs.QueueModal(CheckAndClose);
    w->FormForTests()->帮助文档菜单项->trigger();
    dialogs.QueueModal(CheckAndClose);
    w->FormForTests()->关于工具按钮->trigger();

    // An empty list shows that neither opening raised a message box.
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST(AboutWindow, blocks_its_owner_until_its_button_is_pressed)
{
    QWidget owner;
    owner.show();
    bool checked = false;
    // With zero delay the lambda runs only once ShowAboutWindow has entered its modal loop, so it
    // can find and drive the live window.
    QTimer::singleShot(0, [&] {
        // A failed ASSERT here leaves only the lambda, so checked stays false and the expectation
        // after ShowAboutWindow reports it.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto *about = qobject_cast<AboutWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->parentWidget(), &owner);
        checked = true;
        about->findChild<QPushButton *>(QStringLiteral("按钮1"))->click();
    });

    // Returns only after the lambda has pressed the button.
    ShowAboutWindow(&owner);

    EXPECT_TRUE(checked);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindOpenWindow<AboutWindow>(), nullptr);
}
