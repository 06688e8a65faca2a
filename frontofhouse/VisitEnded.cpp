#include "frontofhouse/VisitEnded.h"

#include "data/FloorSelection.h"
#include "frontofhouse/MainWindow.h"

VisitToClose SelectedVisitToClose(const MainWindow &window)
{
    return {floorSelection.selectedTableId, window.LoadedSerial(), floorSelection.selectedBillId};
}

void ShowVisitEnded(MainWindow &window)
{
    window.ReloadSeatList();
    window.RefreshTableListAndTimeouts();
    window.EmptyVisitFields();
    // The selected table is shown again as stored now: vacant, so a repeated clear or
    // penalty is refused by its status.
    window.ShowSelectedTableAgain();
}

bool PanelShowsVisit(const MainWindow &window, const VisitToClose &visit)
{
    const VisitToClose shown = SelectedVisitToClose(window);
    return floorSelection.valid && shown.tableId == visit.tableId && shown.serial == visit.serial;
}
