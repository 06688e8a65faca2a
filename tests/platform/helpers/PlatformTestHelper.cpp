// A second program for the platform tests, so that they can run real processes side by side.
//
//   PlatformTestHelper guard FOLDER EVENT message|activate [TITLE]
//       takes the single-instance guard (a message is printed instead of shown), prints
//       "RUNNING", shows a window titled TITLE when given, and runs until its input closes.
//   PlatformTestHelper windows TITLE
//       shows a window titled TITLE and prints what the X11 window searches find of it.

#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/SingleInstanceWindows.h"
#include "platform/WindowUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

namespace {

void Print(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void WaitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        usleep(10000);
    }
}

int Guard(QApplication &app, const QStringList &args)
{
    DialogResponder responder;
    responder.message = [](const QString &text, int style, const QString &title) {
        Print(QStringLiteral("MESSAGE\t%1\t%2\t%3").arg(text, title).arg(style));
        return 0;
    };
    SetDialogResponder(responder);
    SetSingleInstanceFolder(args.value(2));
    const QString title = args.value(5);
    EnsureSingleInstance(args.value(3), args.value(4) == QLatin1String("message"), {}, title);

    QWidget window;
    if (!title.isEmpty()) {
        window.setWindowTitle(title);
        window.show();
    }
    Print(QStringLiteral("RUNNING"));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}

int Windows(const QStringList &args)
{
    const quint32 self = quint32(QCoreApplication::applicationPid());
    QWidget window;
    window.setWindowTitle(args.value(2));
    window.resize(200, 100);
    window.show();
    WaitUntil([&] { return FindWindowOfProcess(self) != 0; });

    const quint32 handle = FindWindowOfProcess(self);
    QVector<TopWindowInfo> list;
    EnumerateTopWindows(list);
    TopWindowInfo info;
    for (const TopWindowInfo &candidate : list) {
        if (candidate.handle == handle)
            info = candidate;
    }
    const QString module = GetProcessModuleName(self);
    Print(QStringLiteral("self=%1").arg(handle));
    Print(QStringLiteral("title=%1").arg(info.title));
    Print(QStringLiteral("class=%1").arg(info.className));
    Print(QStringLiteral("pid=%1").arg(info.processId == self));
    Print(QStringLiteral("bytitle=%1").arg(FindWindowByTitlePart(args.value(2).mid(2, 4), {})));
    Print(QStringLiteral("bytitleclass=%1")
              .arg(FindWindowByTitlePart(args.value(2), QStringLiteral("no-such-class"))));
    Print(QStringLiteral("module=%1").arg(module));
    Print(QStringLiteral("bymodule=%1").arg(FindWindowByModuleName(module)));
    Print(QStringLiteral("nomodule=%1").arg(FindWindowByModuleName(QStringLiteral("no-such"))));
    Print(QStringLiteral("capslock=%1").arg(IsCapsLockOn()));

    window.hide();
    WaitUntil([&] { return FindWindowOfProcess(self) == 0; });
    Print(QStringLiteral("hidden=%1").arg(FindWindowOfProcess(self)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("guard"))
        return Guard(app, args);
    if (args.value(1) == QLatin1String("windows"))
        return Windows(args);
    return 2;
}
