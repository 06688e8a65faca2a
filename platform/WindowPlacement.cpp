#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Before a window is mapped the window manager has not told its frame yet.
constexpr QMargins usualFrame(4, 30, 4, 4);

QScreen *ScreenOf(const QWidget *window)
{
    if (QScreen *screen = QGuiApplication::screenAt(window->geometry().center()))
        return screen;
    if (QScreen *screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// A dialog without a place of its own opens centred over the window that owns it (over the
// screen when none does), moved only as far as needed to lie on the screen.
void CentreOnOwner(QWidget *dialog)
{
    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? ScreenOf(owner) : ScreenOf(dialog);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : available;
    const QMargins frame = ExpectedFrameMargins(dialog);
    QRect framed(QPoint(0, 0), dialog->size().grownBy(frame));
    framed.moveCenter(over.center());
    framed.moveTo(std::clamp(framed.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - framed.width())),
                  std::clamp(framed.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - framed.height())));
    dialog->move(framed.topLeft() + QPoint(frame.left(), frame.top())
                 - (dialog->geometry().topLeft() - dialog->pos()));
    // Placed for this showing only: the next one centres it again.
    dialog->setAttribute(Qt::WA_Moved, false);
}

struct ReplyFree
{
    void operator()(void *reply) const { std::free(reply); }
};

// Whether a window manager runs on the X display: one that follows the desktop conventions
// names its check window on the root window. Without one, windows have no frame and nothing
// acts on a maximise request. Other platforms are taken to have one.
bool WindowManagerRuns()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, ReplyFree> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_get_property_reply_t, ReplyFree> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return property && xcb_get_property_value_length(property.get()) >= 4;
}

class PlacementFilter : public QObject
{
public:
    static constexpr char name[] = "WindowPlacementFilter";
    PlacementFilter() { setObjectName(QLatin1String(name)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The native window is shown after the widget's own show event, when a dialog (a
        // message box) knows its final size, and before it is mapped.
        if (event->type() == QEvent::Show && watched->isWindowType()) {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->windowHandle() == watched && window->windowType() == Qt::Dialog
                    && !window->testAttribute(Qt::WA_Moved))
                    CentreOnOwner(window);
            }
            return false;
        }
        if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show)
            FitWindowOnScreen(window);
        else if (event->type() == QEvent::ShowToParent && qobject_cast<QMainWindow *>(window))
            RaiseWindowsAbove(window);
        return false;
    }

private:
    // The windows opened before the main window (the stock alarm at sign-in) would lie hidden
    // under it where no window manager stacks them: they are raised once it has been mapped.
    static void RaiseWindowsAbove(const QWidget *mainWindow)
    {
        for (QWidget *other : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = other->windowType();
            if (other != mainWindow && other->isVisible()
                && (type == Qt::Window || type == Qt::Dialog))
                other->raise();
        }
    }
};

} // namespace

QMargins ExpectedFrameMargins(const QWidget *window)
{
    QMargins measured;
    if (const QWindow *handle = window->windowHandle())
        measured = handle->frameMargins();
    if ((window->windowFlags() & Qt::FramelessWindowHint) || !WindowManagerRuns())
        return measured;
    return QMargins(std::max(measured.left(), usualFrame.left()),
                    std::max(measured.top(), usualFrame.top()),
                    std::max(measured.right(), usualFrame.right()),
                    std::max(measured.bottom(), usualFrame.bottom()));
}

void FitWindowOnScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen *screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = ExpectedFrameMargins(window);
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const int left = available.left() + frame.left();
    const int top = available.top() + frame.top();
    QRect placed = window->geometry();
    if (placed.width() > room.width() || placed.height() > room.height()) {
        if (qobject_cast<QMainWindow *>(window)) {
            // The whole area, which holds where no window manager acts on the request.
            window->setGeometry(QRect(QPoint(left, top), room));
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
            return;
        }
        placed.setSize(placed.size().boundedTo(room));
    }
    // A dialog that has no place of its own is centred on its owner once its native window is
    // shown, after its own show event, when it knows its final size (a message box computes
    // it there): it is only made small enough here.
    if (type == Qt::Dialog && !window->testAttribute(Qt::WA_Moved)) {
        if (placed.size() != window->size())
            window->resize(placed.size());
        return;
    }
    placed.moveTo(std::clamp(placed.x(), left, left + room.width() - placed.width()),
                  std::clamp(placed.y(), top, top + room.height() - placed.height()));
    if (placed != window->geometry())
        window->setGeometry(placed);
}

void InstallWindowPlacement()
{
    if (!qApp || qApp->findChild<QObject *>(QLatin1String(PlacementFilter::name)))
        return;
    auto *filter = new PlacementFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}
