#pragma once

#include <QMainWindow>

// The main window: menus, tool bar, status bar, tray and the table floor.
// (A first shell; its full form comes with the main window work.)
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The one main window, or nullptr while none exists.
    static MainWindow *Instance();
};
