#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Before a window is mapped the window manager has not told its frame yet.
constexpr QMargins usualFrame(4, 30, 4, 4);

class PlacementFilter : public QObject
{
public:
    static constexpr char name[] = "WindowPlacementFilter";
    PlacementFilter() { setObjectName(QLatin1String(name)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                FitWindowOnScreen(widget);
        }
        return false;
    }
};

QScreen *ScreenOf(const QWidget *window)
{
    if (QScreen *screen = QGuiApplication::screenAt(window->geometry().center()))
        return screen;
    if (QScreen *screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

QMargins ExpectedFrameMargins(const QWidget *window)
{
    QMargins measured;
    if (const QWindow *handle = window->windowHandle())
        measured = handle->frameMargins();
    if (window->windowFlags() & Qt::FramelessWindowHint)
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
    QRect placed = window->geometry();
    if (placed.width() > room.width() || placed.height() > room.height()) {
        if (qobject_cast<QMainWindow *>(window)) {
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
            return;
        }
        placed.setSize(placed.size().boundedTo(room));
    }
    const int left = available.left() + frame.left();
    const int top = available.top() + frame.top();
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
