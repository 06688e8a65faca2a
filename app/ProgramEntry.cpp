#include "app/ProgramEntry.h"

#include "app/StartProbe.h"

#include "data/SignedInUser.h"
#include "frontofhouse/LoginWindow.h"
#include "platform/WindowPlacement.h"
#include "platform/Windows.h"

#include <QApplication>

int ProgramEntry()
{
    currentUser = SignedInUser{};
    InstallWindowPlacement();
    // The program ends only through its exit paths: with the main window hidden to the tray,
    // closing the last visible window (a report, a message) must not end the till.
    QApplication::setQuitOnLastWindowClosed(false);

    auto *loginWindow = LoadWindow<LoginWindow>();
    InstallStartProbeWhenAsked(loginWindow);
    loginWindow->show();
    QApplication::exec();
    return 0;
}
