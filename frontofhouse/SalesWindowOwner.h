#pragma once

class QWidget;

// The window a sales window opened from the table floor belongs to: the program's main
// window (the one QMainWindow among the top-level windows), else the active window; nullptr
// when there is neither. The sales window sits over it and goes with it.
QWidget *SalesWindowOwner();
