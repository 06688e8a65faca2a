#include "app/ProgramEntry.h"

#include "data/SignedInUser.h"
#include "frontofhouse/LoginWindow.h"
#include "platform/Windows.h"

#include <QApplication>

int ProgramEntry()
{
    currentUser = SignedInUser{};

    auto *loginWindow = LoadWindow<LoginWindow>();
    loginWindow->show();
    QApplication::exec();
    return 0;
}
