#include "frontofhouse/MainWindow.h"

// Operations on the selected table: its pop-up menu and the hidden tool-bar entries. Each
// routine is bound now and acts once the table operations are part of the program.

void MainWindow::OpenChangeTableWindow() { }
void MainWindow::ClearTable() { }
void MainWindow::ReprintTicket() { }
void MainWindow::ChangeTableMenuClicked() { }
void MainWindow::ClearTableMenuClicked() { }
void MainWindow::PrintMenuClicked() { }
void MainWindow::ReleaseTable() { }
void MainWindow::ReserveTable() { }
void MainWindow::DisableTable() { }
void MainWindow::PenaltyMenuClicked() { }
