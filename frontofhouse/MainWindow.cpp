#include "frontofhouse/MainWindow.h"

#include <QPointer>

namespace {
QPointer<MainWindow> instance;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    instance = this;
}

MainWindow::~MainWindow() = default;

MainWindow *MainWindow::Instance()
{
    return instance.data();
}
