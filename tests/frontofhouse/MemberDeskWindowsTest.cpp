/*
 * Checks how the main window opens the member-desk windows from its menu items and tool-bar
 * entries. SetUp opens the main window before each test. The member window opens non-modal, and
 * the card-change, points-redemption and prize windows run modal. ModalTitle queues a scripted
 * answer that records the title of the modal dialog and rejects it. It then runs the action and
 * flushes deferred deletes, so the test can afterwards check that no such window remains.
 */
#include "MainWindowFixture.h"

#include "backoffice/CardChangeWindow.h"
#include "backoffice/MemberWindow.h"
#include "backoffice/PointsRedemptionWindow.h"
#include "backoffice/PrizeManagementWindow.h"
#include "platform/Windows.h"

#include <functional>

namespace {

class MemberDeskWindows : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        OpenMainWindow();
    }

    // The title of the window that ran modal while the action ran, empty when none did.
    QString ModalTitle(const std::function<void()> &action)
    {
        QString title;
        dialogs.QueueModal([&](QDialog *dialog) {
            title = dialog->windowTitle();
            return int(QDialog::Rejected);
        });
        action();
        // Drops the queued answer when no modal ran, so it cannot answer a dialog of the next
        // call.
        dialogs.DropUnusedModals();
        // A rejected window deleted with deleteLater only disappears once the deferred deletes are
        // sent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return title;
    }
};

TEST_F(MemberDeskWindows, the_member_window_opens_not_modal_from_menu_and_tool_bar)
{
    window->FormForTests()->开卡菜单项->trigger();
    MemberWindow *member = FindOpenWindow<MemberWindow>();
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->isVisible());
    EXPECT_FALSE(member->isModal());
    member->close();
    // The closed member window is destroyed only after deferred deletes run; the next check
    // depends on it being gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FindOpenWindow<MemberWindow>(), nullptr);

    window->FormForTests()->开卡工具按钮->trigger();
    ASSERT_NE(FindOpenWindow<MemberWindow>(), nullptr);
    EXPECT_EQ(FindOpenWindow<MemberWindow>()->windowTitle(), QStringLiteral("会员窗口"));
}

// Each modal window is reached from both its menu item and its tool-bar entry, except the prize
// window, which has only a menu item. After rejection, none of them stays open.
TEST_F(MemberDeskWindows, the_modal_windows_open_from_their_menu_items_and_tool_bar_entries)
{
    EXPECT_EQ(ModalTitle([this] { window->FormForTests()->换卡补卡菜单项->trigger(); }),
              QStringLiteral("会员换卡"));
    EXPECT_EQ(ModalTitle([this] { window->FormForTests()->换卡工具按钮->trigger(); }),
              QStringLiteral("会员换卡"));
    EXPECT_EQ(ModalTitle([this] { window->FormForTests()->积分兑换菜单项->trigger(); }),
              QStringLiteral("会员积分兑换"));
    EXPECT_EQ(ModalTitle([this] { window->FormForTests()->兑换工具按钮->trigger(); }),
              QStringLiteral("会员积分兑换"));
    EXPECT_EQ(ModalTitle([this] { window->FormForTests()->奖品管理菜单项->trigger(); }),
              QStringLiteral("积分兑换奖品管理窗口"));
    EXPECT_EQ(FindOpenWindow<CardChangeWindow>(), nullptr);
    EXPECT_EQ(FindOpenWindow<PointsRedemptionWindow>(), nullptr);
    EXPECT_EQ(FindOpenWindow<PrizeManagementWindow>(), nullptr);
}

} // namespace
