/*
 * Tests the window registry, which keeps at most one window of each class. LoadWindow creates or
 * returns that window, FindOpenWindow reports it while it is open, and DestroyWindow, RunModal and
 * OpenWindowOnce end or show it. Registry windows are deleted on close, which is deferred, so
 * tests flush deferred deletes to check that a window is really gone and to start the next test
 * with no window left. Also covers RemoveDefaultButtons, ReentryGuard and SetRoundWindowRegion.
 */
#include "platform/Windows.h"
#include "platform/MessageBox.h"
#include "platform/WindowUtils.h"
#include "support/QtPrinting.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog whose close can be refused, to check that a refused close leaves it registered.
class NoticeWindow : public QDialog
{
public:
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose)
            event->ignore();
        else
            QDialog::closeEvent(event);
    }
};

// A second window class that is never loaded, and a plain window that can take focus from the
// registry's window.
class OtherWindow : public QWidget
{
};

// Delivers all pending deleteLater deletions at once, without running an event loop.
void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(WindowRegistry, a_window_class_is_open_at_most_once)
{
    auto *first = LoadWindow<NoticeWindow>();
    EXPECT_EQ(LoadWindow<NoticeWindow>(), first);
    EXPECT_EQ(FindOpenWindow<NoticeWindow>(), first);
    EXPECT_EQ(FindOpenWindow<OtherWindow>(), nullptr);
    // Closing must delete the window, which is what lets the next LoadWindow make a new one.
    EXPECT_TRUE(first->testAttribute(Qt::WA_DeleteOnClose));
    DestroyWindow(first);
    RunDeferredDeletes();
}

TEST(WindowRegistry, every_way_of_closing_ends_the_window_and_the_next_load_makes_a_new_one)
{
    // Five ways of ending a window; Escape reaches QDialog, which rejects.
    const std::function<void(NoticeWindow *)> closers[] = {
        [](NoticeWindow *w) { w->close(); },
        [](NoticeWindow *w) { w->reject(); },
        [](NoticeWindow *w) { w->accept(); },
        [](NoticeWindow *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](NoticeWindow *w) { DestroyWindow(w); },
    };
    for (const auto &closeWindow : closers) {
        // A QPointer becomes null once the window is deleted, which is checked after the deferred
        // deletes run.
        QPointer<NoticeWindow> window = LoadWindow<NoticeWindow>();
        window->show();
        closeWindow(window);
        // The window stops being findable as soon as it closes, before it is actually deleted.
        EXPECT_EQ(FindOpenWindow<NoticeWindow>(), nullptr);
        RunDeferredDeletes();
        EXPECT_TRUE(window.isNull());
        auto *next = LoadWindow<NoticeWindow>();
        EXPECT_NE(next, nullptr);
        DestroyWindow(next);
        RunDeferredDeletes();
    }
}

TEST(WindowRegistry, a_window_running_modal_is_open_until_it_closes)
{
    QPointer<NoticeWindow> window = LoadWindow<NoticeWindow>();
    const NoticeWindow *loaded = window;
    const NoticeWindow *foundWhileModal = nullptr;
    // RunModal blocks, so this timer fires inside the modal loop. While the window runs modal,
    // searching finds it and LoadWindow returns it instead of making a second one.
    QTimer::singleShot(0, [&] {
        foundWhileModal = FindOpenWindow<NoticeWindow>();
        EXPECT_EQ(LoadWindow<NoticeWindow>(), loaded);
        window->accept();
    });
    EXPECT_EQ(RunModal(window), QDialog::Accepted);
    EXPECT_EQ(foundWhileModal, loaded);
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(FindOpenWindow<NoticeWindow>(), nullptr);
}

TEST(WindowRegistry, a_refused_close_keeps_the_window_open)
{
    auto *window = LoadWindow<NoticeWindow>();
    window->refuseClose = true;
    window->show();
    // close() returns false when closeEvent ignores the event, and flushing deletes afterwards
    // shows that nothing was scheduled for deletion.
    EXPECT_FALSE(window->close());
    RunDeferredDeletes();
    EXPECT_EQ(FindOpenWindow<NoticeWindow>(), window);
    DestroyWindow(window);
    RunDeferredDeletes();
}

TEST(WindowRegistry, opening_once_brings_the_open_window_forward_and_deletes_a_modal_one_after_it)
{
    // For both showing modes, a second OpenWindowOnce must give the same window and make it active
    // again after the other window took focus.
    for (const WindowShowing showing : {WindowShowing::Shown, WindowShowing::ShownInFront}) {
        NoticeWindow *first = OpenWindowOnce<NoticeWindow>(showing);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isVisible());
        OtherWindow other;
        other.show();
        other.activateWindow();
        // qWaitFor polls with events running until the condition holds or its default timeout
        // passes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
        EXPECT_EQ(OpenWindowOnce<NoticeWindow>(showing), first);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == first; }));
        // A window open already is not run modal a second time.
        EXPECT_EQ(OpenWindowOnce<NoticeWindow>(WindowShowing::Modal), first);
        DestroyWindow(first);
        RunDeferredDeletes();
    }

    QPointer<NoticeWindow> ran;
    QTimer::singleShot(0, [&] {
        ran = FindOpenWindow<NoticeWindow>();
        ran->accept();
    });
    // When no window is open yet, Modal runs a new one and returns nullptr once the run ends; ran
    // is null right away, with no flush of deferred deletes.
    EXPECT_EQ(OpenWindowOnce<NoticeWindow>(WindowShowing::Modal), nullptr);
    // Deleted when the run is over, not by a later event loop.
    EXPECT_TRUE(ran.isNull());
    EXPECT_EQ(FindOpenWindow<NoticeWindow>(), nullptr);
}

TEST(WindowConventions, enter_in_a_window_without_default_buttons_presses_nothing)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *cardNumber = new QLineEdit(&dialog);
    auto *confirm = new QPushButton(QStringLiteral("确定"), &dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(cardNumber);
    layout->addWidget(confirm);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    // Called once every button exists, the plain push button and the ones in the button box alike.
    RemoveDefaultButtons(&dialog);

    QSignalSpy confirmed(confirm, &QPushButton::clicked);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    cardNumber->setFocus();
    QTest::keyClicks(cardNumber, QStringLiteral("0012345"));
    // Both Return and Enter are pressed, since either key can trigger a dialog's default button.
    QTest::keyClick(cardNumber, Qt::Key_Return);
    QTest::keyClick(cardNumber, Qt::Key_Enter);
    EXPECT_EQ(confirmed.count(), 0);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    // Checks every push button, including those that the button box creates.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
}

TEST(WindowConventions, a_guarded_routine_does_not_run_inside_itself)
{
    bool busy = false;
    int runs = 0;
    // The guard is false when busy is already set, so the nested call returns at once and runs
    // stays 1. busy is cleared when the outer guard ends, so the second top-level call runs again.
    std::function<void(int)> routine = [&](int depth) {
        ReentryGuard guard(busy);
        if (!guard)
            return;
        ++runs;
        if (depth < 3)
            routine(depth + 1); // as a timer firing while a message box waits
    };
    routine(0);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(busy);
    routine(0);
    EXPECT_EQ(runs, 2);
}

TEST(RoundWindowRegion, the_mask_is_the_client_rectangle_with_rounded_corners)
{
    QWidget window;
    window.resize(450, 304);
    // A 450 by 304 window with corners rounded at 15 by 15: the corner pixels, and the ones just
    // inside them, fall outside the mask. The middle of each edge, and the points (4, 4) and (445,
    // 299), fall inside it.
    SetRoundWindowRegion(&window, 15, 15);
    const QRegion mask = window.mask();
    EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 450, 304));
    for (const QPoint corner : {QPoint(0, 0), QPoint(449, 0), QPoint(0, 303), QPoint(449, 303),
                                QPoint(1, 1), QPoint(448, 302)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(225, 152), QPoint(225, 0), QPoint(0, 152), QPoint(449, 152),
                                QPoint(225, 303), QPoint(4, 4), QPoint(445, 299)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
}
