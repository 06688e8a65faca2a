#pragma once

#include "sales/SelectedVisit.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class ChangeTableWindow;
}

// "换台窗口": moves the visit of the table selected on the floor to a vacant table. The visit
// moved is the one given at creation; visitChanged is called once after the move is written,
// before the window goes.
class ChangeTableWindow : public QDialog
{
    Q_OBJECT

public:
    ChangeTableWindow(const SelectedVisit &visit, std::function<void()> visitChanged,
                      QWidget *parent);
    ~ChangeTableWindow() override;

    void ChangeTableWindowCreated();
    void FillVacantTableCombo();
    void ChangeTable();

private:
    std::unique_ptr<Ui::ChangeTableWindow> ui;
    const SelectedVisit visit;
    const std::function<void()> visitChanged;
};
