#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TableNumberWindow;
}

// "添加管理桌号": lists the dining tables, adds a table under a new number and deletes the
// selected one. After each change it is made anew and tablesChanged is called once.
class TableNumberWindow : public QDialog
{
    Q_OBJECT

public:
    TableNumberWindow(QWidget &owner, std::function<void()> tablesChanged);
    ~TableNumberWindow() override;

    void TableNumberWindowCreated();
    void FillTableNumberList();
    void AddTableNumber();
    void DeleteTableNumber();

private:
    // Destroys this window, loads a fresh one and tells the owner.
    void ReloadAfterChange();

    std::unique_ptr<Ui::TableNumberWindow> ui;
    std::function<void()> tablesChanged;
};

// Shows the window over its owner, not modal; an open one is brought to the front.
// tablesChanged is called after each table added or deleted.
void ShowTableNumberWindow(QWidget &owner, std::function<void()> tablesChanged);
