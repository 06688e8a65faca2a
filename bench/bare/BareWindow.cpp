#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

// The baseline of the start-up benchmark: a bare Qt Widgets program that shows one window of
// the sign-in window's size and writes "shown" on standard output once it has been exposed
// and painted, as the program's start probe does; then it waits to be ended.
class ExposeWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!said && event->type() == QEvent::Expose && window && window->isExposed()) {
            said = true;
            QTimer::singleShot(0, this, [] {
                std::fprintf(stdout, "shown sign-in\n");
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    bool said = false;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.installEventFilter(new ExposeWatch(&app));
    QWidget window;
    window.resize(450, 304);
    window.show();
    return QApplication::exec();
}
