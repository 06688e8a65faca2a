/*
 * An application-wide event filter swallows right-button releases and mouse-made context-menu
 * requests sent to widgets while the focused widget is, or sits inside, a QTextBrowser. The filter
 * is made once, parented to the application object, and stays installed.
 */
#include "platform/BrowserMouseFilter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTextBrowser>

namespace {

class BrowserMouseFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only widgets: the window object passes the event on to the widget, which is where
        // the menu would open.
        if (!watched->isWidgetType() || !IsSwallowed(event))
            return false;
        // The focus widget is tested, not the watched one, so a right click anywhere is swallowed
        // while an HTML view holds the focus; with no focus widget nothing is swallowed.
        return IsInsideHtmlView(QApplication::focusWidget());
    }

private:
    static bool IsSwallowed(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            return static_cast<const QMouseEvent *>(event)->button() == Qt::RightButton;
        case QEvent::ContextMenu:
            return static_cast<const QContextMenuEvent *>(event)->reason()
                == QContextMenuEvent::Mouse;
        default:
            return false;
        }
    }
};

BrowserMouseFilter *installedFilter = nullptr;

} // namespace

bool IsInsideHtmlView(const QWidget *widget)
{
    // Walking up the parents stops at the top-level window, so a QTextBrowser in an enclosing
    // window never counts; a null widget gives false.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QTextBrowser *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void InstallBrowserMouseFilter(QWidget *htmlView)
{
    Q_UNUSED(htmlView);
    // A second call, or one before the QApplication exists, does nothing, which keeps the filter
    // to one instance.
    if (installedFilter || !qApp)
        return;
    installedFilter = new BrowserMouseFilter(qApp);
    qApp->installEventFilter(installedFilter);
}
