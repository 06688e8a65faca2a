#pragma once

#include <QString>
#include <QStringList>

// The printers the system knows (CUPS destinations), in the order the system gives them.
QStringList InstalledPrinterNames();

// Makes the named printer the user's default printer (the lpoptions file that CUPS reads).
// True only when the system then names it the default; an empty or unknown name fails.
bool MakeDefaultPrinter(const QString &name);

// The printer the system names the user's default, or the empty text.
QString DefaultPrinterName();
