/*
 * Opens the bill viewer from the main window's menu. It checks that the viewer is a visible,
 * non-modal, parentless window that a second menu choice reuses rather than duplicates.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "backoffice/BillViewerWindow.h"
#include "platform/Windows.h"

TEST_F(MainWindowTest, the_bill_viewer_opens_from_its_menu_item_not_modal)
{
    MainWindow *w = OpenMainWindow();

    w->FormForTests()->账单查看菜单项->trigger();

    BillViewerWindow *viewer = FindOpenWindow<BillViewerWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->parent(), nullptr);
    // A second choice of the item brings the same window forward.
    w->FormForTests()->账单查看菜单项->trigger();
    EXPECT_EQ(FindOpenWindow<BillViewerWindow>(), viewer);
    // Being parentless, the viewer is not deleted with the main window, so the test destroys it
    // itself.
    DestroyWindow(viewer);
}
