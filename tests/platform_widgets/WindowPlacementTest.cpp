/*
 * Checks where a window is placed when it is shown after InstallWindowPlacement. Each
 * parameterised case gives the geometry a dialog asks for and the one it must get, as functions of
 * the primary screen's available size, because the cases are written before any screen is known.
 * Both rectangles are relative to the area and are moved to its corner before use. A separate test
 * checks that a main window too large for the screen opens maximised.
 */
#include "platform/WindowPlacement.h"

#include "support/QtPrinting.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char *name;
    // The window's own place and size, and where it lies when shown, for an available area
    // of the size given (relative to the area).
    QRect (*asked)(QSize area);
    QRect (*expected)(QSize area);
};

// Lets googletest print a case by its name in test output instead of the struct's raw bytes.
void PrintTo(const PlacementCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(WindowPlacement, a_dialog_keeps_its_place_when_it_fits_and_is_moved_or_shrunk_otherwise)
{
    const PlacementCase &c = GetParam();
    // The available area leaves out the screen's panels; rectangles in the cases are relative to
    // its top-left corner.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    // The geometry is set before the placement is installed and before the dialog is shown.
    dialog.setGeometry(c.asked(area.size()).translated(area.topLeft()));
    // The placement a window gets at every show.
    InstallWindowPlacement();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // With frame margins of 4, 30, 4 and 4: a 400-wide dialog asked at x = width - 200 is moved to
    // width - 404, so its 4-pixel right frame ends at the area's edge. One asked at (-100, 0)
    // moves to (4, 30). One larger than the area shrinks to width - 8 by height - 34.
    const QRect expected = c.expected(area.size()).translated(area.topLeft());
    EXPECT_EQ(dialog.geometry(), expected)
        << dialog.x() << "," << dialog.y() << " " << dialog.width() << "x" << dialog.height();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
}

// The frame is taken as 4, 30, 4, 4 before the window manager tells it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacement,
    ::testing::Values(
        PlacementCase{"fits", [](QSize) { return QRect(50, 50, 400, 300); },
                      [](QSize) { return QRect(50, 50, 400, 300); }},
        PlacementCase{"runs off right and bottom",
                      [](QSize a) { return QRect(a.width() - 200, a.height() - 150, 400, 300); },
                      [](QSize a) { return QRect(a.width() - 404, a.height() - 304, 400, 300); }},
        PlacementCase{"above and left of the area", [](QSize) { return QRect(-100, 0, 400, 300); },
                      [](QSize) { return QRect(4, 30, 400, 300); }},
        PlacementCase{"larger than the area",
                      [](QSize a) { return QRect(50, 50, a.width() + 100, a.height() + 100); },
                      [](QSize a) { return QRect(4, 30, a.width() - 8, a.height() - 34); }}));

// A main window exactly the area's size at (50, 50) cannot fit with its frame, so it must open
// maximised instead of being moved or shrunk.
TEST(WindowPlacementMainWindow, a_main_window_larger_than_the_screen_opens_maximised)
{
    InstallWindowPlacement();
    QMainWindow window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.setGeometry(50, 50, area.width(), area.height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(area.contains(window.frameGeometry()));
}

} // namespace
