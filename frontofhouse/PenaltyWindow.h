#pragma once

#include "sales/TableClearing.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class PenaltyWindow;
}

// "罚金": ends the visit of a table in use or timed out and charges an amount on its bill in
// place of giving the deposit back. The visit is taken when the window opens, so neither a
// refresh of the floor nor another selection changes what it closes; the bill total is read
// when the penalty is written. visitChanged is called once the visit has been closed, or once
// the table is found to hold it no longer, before the window goes.
class PenaltyWindow : public QDialog
{
    Q_OBJECT

public:
    PenaltyWindow(const VisitToClose &visit, std::function<void()> visitChanged, QWidget *parent);
    ~PenaltyWindow() override;

    void PenaltyWindowCreated();
    void ApplyPenalty();

    const VisitToClose &Visit() const { return visit; }

private:
    void RefuseStaleVisit();

    std::unique_ptr<Ui::PenaltyWindow> ui;
    const VisitToClose visit;
    const std::function<void()> visitChanged;
};
