#include "app/ProgramEntry.h"

#include "data/SignedInUser.h"
#include "frontofhouse/LoginWindow.h"
#include "platform/WindowPlacement.h"
#include "platform/Windows.h"

#include <QApplication>

int ProgramEntry()
{
    currentUser = SignedInUser{};
    InstallWindowPlacement();

    auto *loginWindow = LoadWindow<LoginWindow>();
    loginWindow->show();
    QApplication::exec();
    return 0;
}
