/*
 * Splits the permission text into positional flags and checks one right by its position in that
 * list.
 */
#include "data/SignedInUser.h"

#include "data/NumberText.h"

#include <cmath>

SignedInUser currentUser;

// For example, "1|0|1|" gives {"1", "0", "1"}, "1|0" gives {"1"} and "" gives nothing.
QVector<QString> SplitPermissionFlags(const QString &flagsText)
{
    // The piece behind the final "|" is no flag, whatever it holds.
    QVector<QString> flags;
    const QStringList pieces = flagsText.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        flags.push_back(pieces.at(i));
    return flags;
}

bool IsPermitted(const QVector<QString> &permissions, PermissionItem item)
{
    // Items start at 1, so item 1 reads flag 0. A flag of "-1" or "0.5" permits.
    const qsizetype index = qsizetype(item) - 1;
    if (index < 0 || index >= permissions.size())
        return false;
    return std::abs(TextToNumber(permissions.at(index))) > numberTolerance;
}
