#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <utility>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

// The baseline of the start-up benchmark: a bare Qt Widgets program that shows one window of
// the sign-in window's size and writes "shown sign-in" on standard output once it has been
// exposed and painted, as the program's start probe does; then it waits to be ended.
//
// Given "--chinese", the window shows a few lines of Chinese text in labels, in the fonts Qt
// picks by default: the second baseline, with the cost of loading a CJK face and shaping
// Chinese text that any program with a Chinese interface pays.
//
// Given "--sign-in FILE KEY", it then signs in as a bare program would at once: it opens the
// SQLCipher file with its key, runs the same whole-file check as the program's sign-in waits
// for, shows a second window of the main window's size and writes "shown main" once that one
// has been painted.

namespace {

void Say(const char *line)
{
    std::fprintf(stdout, "%s\n", line);
    std::fflush(stdout);
}

// Every row of PRAGMA quick_check read, as the program reads them.
void CheckWholeFile(const QString &path, const QString &key)
{
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK
        && sqlite3_key(db, keyBytes.constData(), int(keyBytes.size())) == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        while (sqlite3_step(check) == SQLITE_ROW)
            sqlite3_column_text(check, 0);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
}

// Runs the action once, after the window's first expose has been handled (after its paint).
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWidget *widget, std::function<void()> action)
        : QObject(widget), widget(widget), action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (action && event->type() == QEvent::Expose && window && window->isExposed()
            && window == widget->windowHandle()) {
            QTimer::singleShot(0, this, std::exchange(action, {}));
        }
        return false;
    }

private:
    QWidget *widget;
    std::function<void()> action;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype signInAt = arguments.indexOf(QStringLiteral("--sign-in"));
    const bool signIn = signInAt > 0 && signInAt + 2 < arguments.size();
    QWidget window;
    window.resize(450, 304);
    if (arguments.contains(QStringLiteral("--chinese"))) {
        auto *layout = new QVBoxLayout(&window);
        for (const QString &text :
             {QStringLiteral("帐号"), QStringLiteral("密码"), QStringLiteral("登录"),
              QStringLiteral("退出"), QStringLiteral("自助餐厅收银管理系统欢迎使用祝您生意兴隆")})
            layout->addWidget(new QLabel(text, &window));
    }
    QWidget mainWindow;
    mainWindow.resize(996, 791);
    new ExposeWatch(&mainWindow, [] { Say("shown main"); });
    new ExposeWatch(&window, [&] {
        Say("shown sign-in");
        if (!signIn)
            return;
        CheckWholeFile(arguments.at(signInAt + 1), arguments.at(signInAt + 2));
        window.hide();
        mainWindow.show();
    });
    window.show();
    return QApplication::exec();
}
