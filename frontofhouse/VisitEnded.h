#pragma once

#include "sales/TableClearing.h"

class MainWindow;

// The visit the main window's panel shows for the selected table now.
VisitToClose SelectedVisitToClose(const MainWindow &window);

// After a clear or a penalty: the floor is reloaded, the panel's visit fields, goods and bill
// rows are emptied and the selected table is shown again as stored (vacant), so that a
// repeated run on it is refused by its status and cannot write the closed bill again.
void ShowVisitEnded(MainWindow &window);

// Whether the panel still shows that visit of that table as the valid selection.
bool PanelShowsVisit(const MainWindow &window, const VisitToClose &visit);
