/*
 * Lists the installed printers through Qt PrintSupport, and reads and sets the user's default
 * printer through CUPS. A name may carry a CUPS instance after a slash: DefaultPrinterName builds
 * names that way, and MakeDefaultPrinter splits them the same way, writes the choice, then reads
 * the default back to confirm it.
 */
#include "platform/Printers.h"

#include "platform/PlatformLog.h"

#include <QPrinterInfo>
#include <cups/cups.h>

QStringList InstalledPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return {};
    QString name = QString::fromUtf8(dest->name);
    // An instance is appended after a slash, so destination "Office" with instance "draft" is
    // returned as "Office/draft".
    if (dest->instance)
        name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
    cupsFreeDests(1, dest);
    return name;
}

bool MakeDefaultPrinter(const QString &name)
{
    if (name.isEmpty()) {
        qCWarning(lcPlatform) << "no printer chosen for the default";
        return false;
    }
    const QByteArray full = name.toUtf8();
    const int slash = full.indexOf('/');
    // Split at the first slash: "Office/draft" gives destination "Office" and instance "draft";
    // with no slash the instance stays empty and is passed as null.
    const QByteArray destName = slash < 0 ? full : full.left(slash);
    const QByteArray instance = slash < 0 ? QByteArray() : full.mid(slash + 1);

    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t *chosen = cupsGetDest(
        destName.constData(), instance.isEmpty() ? nullptr : instance.constData(), count, dests);
    if (!chosen) {
        qCWarning(lcPlatform) << "printer" << name << "not found:" << cupsLastErrorString();
        cupsFreeDests(count, dests);
        return false;
    }
    // Every destination's flag is cleared before the chosen one is set, so the list written back
    // names exactly one default.
    for (int i = 0; i < count; ++i)
        dests[i].is_default = 0;
    chosen->is_default = 1;
    const int written = cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests);
    // chosen points into dests, so the list is freed only after it has been written.
    cupsFreeDests(count, dests);
    if (written != 0) {
        qCWarning(lcPlatform) << "default printer not written:" << cupsLastErrorString();
        return false;
    }
    // Reading the default back catches a write that did not take effect; the names must match
    // exactly, instance included.
    const QString now = DefaultPrinterName();
    if (now != name) {
        qCWarning(lcPlatform) << "default printer is" << now << "after choosing" << name;
        return false;
    }
    return true;
}
