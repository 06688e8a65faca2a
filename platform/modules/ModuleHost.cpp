#include "platform/modules/ModuleHost.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QDialog>

// Inside a module, the program's clock and dialog seam are the program's own, reached
// through the table it handed over.

namespace {
const ModuleHost *host = nullptr;
} // namespace

void KeepModuleHost(const ModuleHost *programHost)
{
    host = programHost;
}

QDateTime CurrentDateTime()
{
    return host && host->currentDateTime ? host->currentDateTime() : QDateTime::currentDateTime();
}

int RunModal(QDialog *dialog)
{
    return host && host->runModal ? host->runModal(dialog) : dialog->exec();
}
