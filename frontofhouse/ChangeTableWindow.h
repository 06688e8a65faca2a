#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class ChangeTableWindow;
}
class MainWindow;

// "换台窗口": moves the visit of the table selected on the floor to a vacant table.
class ChangeTableWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ChangeTableWindow(MainWindow &mainWindow);
    // Every end of the window refreshes the floor, also a close without a change.
    ~ChangeTableWindow() override;

    void ChangeTableWindowCreated();
    void FillVacantTableCombo();
    void ChangeTable();

private:
    std::unique_ptr<Ui::ChangeTableWindow> ui;
    QPointer<MainWindow> mainWindow;
};

// The status guard of the selected table, then the window, modal. Called by the main window's
// 换台 entries.
void OpenChangeTableWindowFor(MainWindow &mainWindow);
