#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

// The baseline of the start-up benchmark: a bare Qt Widgets program that shows one window of
// the sign-in window's size and writes "shown" on standard output once it has been exposed
// and painted, as the program's start probe does; then it waits to be ended.
//
// Given "--chinese", the window shows a few lines of Chinese text in labels, in the fonts Qt
// picks by default: the second baseline, with the cost of loading a CJK face and shaping
// Chinese text that any program with a Chinese interface pays.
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
    if (argc > 1 && std::strcmp(argv[1], "--chinese") == 0) {
        auto *layout = new QVBoxLayout(&window);
        for (const QString &text :
             {QStringLiteral("帐号"), QStringLiteral("密码"), QStringLiteral("登录"),
              QStringLiteral("退出"), QStringLiteral("自助餐厅收银管理系统欢迎使用祝您生意兴隆")})
            layout->addWidget(new QLabel(text, &window));
    }
    window.show();
    return QApplication::exec();
}
