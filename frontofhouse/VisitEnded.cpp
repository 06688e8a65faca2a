#include "frontofhouse/VisitEnded.h"

#include "ui_MainWindow.h"

#include "data/FloorSelection.h"
#include "frontofhouse/MainWindow.h"

VisitToClose SelectedVisitToClose(const MainWindow &window)
{
    return {floorSelection.selectedTableId, window.ui->流水编号->text(),
            floorSelection.selectedBillId};
}

void ShowVisitEnded(MainWindow &window)
{
    window.ReloadSeatList();
    window.RefreshTableListAndTimeouts();
    Ui::MainWindow &ui = *window.ui;
    ui.商品明细表->clear();
    ui.超级列表框1->clear();
    ui.合计金额->setText({});
    ui.押金->setText({});
    ui.流水->setText({});
    ui.开始时间->setText({});
    ui.流水编号->setText({}); // its change handler empties the bill rows and goods of the panel
    ui.编辑框1->setText({});
    // The selected table is shown again as stored now: vacant, so a repeated clear or
    // penalty is refused by its status.
    window.ShowSelectedTableAgain();
}

bool PanelShowsVisit(const MainWindow &window, const VisitToClose &visit)
{
    const VisitToClose shown = SelectedVisitToClose(window);
    return floorSelection.valid && shown.tableId == visit.tableId && shown.serial == visit.serial;
}
