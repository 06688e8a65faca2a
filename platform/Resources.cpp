#include "platform/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be called outside any namespace.
static void InitialiseCompiledResources()
{
    // One line per resources/*.qrc file, named after the file.
    Q_INIT_RESOURCE(login);
    Q_INIT_RESOURCE(mainwindow);
    Q_INIT_RESOURCE(floor);
}

void InitialiseResources()
{
    InitialiseCompiledResources();
}
