/*
 * Reports on standard output when the sign-in window, and then the main window, first shows,
 * through an event filter on the whole application that watches expose events. Each line is
 * written at most once; in sign-in mode the probe then submits the sign-in itself.
 */
#include "app/StartProbe.h"

#include "frontofhouse/LoginWindow.h"
#include "frontofhouse/MainWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

class StartProbe : public QObject
{
public:
    StartProbe(LoginWindow *loginWindow, bool signIn)
        : QObject(qApp), loginWindow(loginWindow), signIn(signIn)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || !window->isExposed())
            return false;
        // Written after the expose event has been handled, that is after the first paint.
        if (!signInShown && loginWindow && window == loginWindow->windowHandle()) {
            signInShown = true;
            QTimer::singleShot(0, this, [this] {
                Say("shown sign-in");
                // Only the "sign-in" mode submits; any other value just reports.
                if (signIn && loginWindow)
                    loginWindow->SubmitLogin();
            });
        } else if (!mainShown && MainWindow::Instance()
                   && window == MainWindow::Instance()->windowHandle()) {
            mainShown = true;
            QTimer::singleShot(0, this, [] { Say("shown main"); });
        }
        return false;
    }

private:
    static void Say(const char *line)
    {
        std::fprintf(stdout, "%s\n", line);
        std::fflush(stdout);
    }

    // A QPointer becomes null when the sign-in window is destroyed, so later events and the
    // deferred call skip it.
    QPointer<LoginWindow> loginWindow;
    bool signIn = false;
    bool signInShown = false;
    bool mainShown = false;
};

} // namespace

void InstallStartProbeWhenAsked(LoginWindow *loginWindow)
{
    const QString mode = qEnvironmentVariable("BUFFET_START_PROBE");
    if (mode.isEmpty())
        return;
    // qApp is the probe's parent and owns it.
    qApp->installEventFilter(new StartProbe(loginWindow, mode == QLatin1String("sign-in")));
}
