#include "app/ProgramEntry.h"

#include "app/StartProbe.h"

#include "data/SignedInUser.h"
#include "frontofhouse/LoginWindow.h"
#include "frontofhouse/MainWindow.h"
#include "platform/WindowPlacement.h"
#include "platform/Windows.h"

#include <QApplication>

namespace {

// A sign-in opens a new main window; leaving the sign-in ends the program unless one is open.
SignInFollowUp MainWindowAfterSignIn()
{
    return {[] { (new MainWindow)->show(); }, [] { return MainWindow::Instance() != nullptr; }};
}

} // namespace

int ProgramEntry()
{
    currentUser = SignedInUser{};
    InstallWindowPlacement();
    // The program ends only through its exit paths: with the main window hidden to the tray,
    // closing the last visible window (a report, a message) must not end the till.
    QApplication::setQuitOnLastWindowClosed(false);

    auto *loginWindow = LoadWindow<LoginWindow>(MainWindowAfterSignIn());
    InstallStartProbeWhenAsked(loginWindow);
    loginWindow->show();
    QApplication::exec();
    return 0;
}
