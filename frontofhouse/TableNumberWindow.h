#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class TableNumberWindow;
}
class MainWindow;

// "添加管理桌号": lists the dining tables, adds a table under a new number and deletes the
// selected one. After each change it is made anew and the floor is refreshed.
class TableNumberWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TableNumberWindow(MainWindow &mainWindow);
    ~TableNumberWindow() override;

    void TableNumberWindowCreated();
    void FillTableNumberList();
    void AddTableNumber();
    void DeleteTableNumber();

private:
    // Destroys this window, loads a fresh one and refreshes the floor.
    void ReloadAndRefreshFloor();

    std::unique_ptr<Ui::TableNumberWindow> ui;
    QPointer<MainWindow> mainWindow;
};

// Shows the window, not modal; an open one is brought to the front.
void ShowTableNumberWindow(MainWindow &mainWindow);
