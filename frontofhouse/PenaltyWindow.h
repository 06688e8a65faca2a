#pragma once

#include "sales/TableClearing.h"

#include <QDialog>
#include <memory>

namespace Ui {
class PenaltyWindow;
}
class MainWindow;

// "罚金": ends the visit of a table in use or timed out and charges an amount on its bill in
// place of giving the deposit back. The visit is taken when the window opens, so neither a
// refresh of the floor nor another selection changes what it closes; the bill total is read
// when the penalty is written.
class PenaltyWindow : public QDialog
{
    Q_OBJECT

public:
    PenaltyWindow(const VisitToClose &visit, QWidget *parent);
    ~PenaltyWindow() override;

    void PenaltyWindowCreated();
    void ApplyPenalty();

    const VisitToClose &Visit() const { return visit; }

private:
    void RefuseStaleVisit();

    std::unique_ptr<Ui::PenaltyWindow> ui;
    const VisitToClose visit;
};

// The table menu's hidden entry 罚金 and the invisible button 罚金按钮: by the status of the
// floor's current table, refuse or show the window, not modal.
void OpenPenaltyWindow(MainWindow &window);
