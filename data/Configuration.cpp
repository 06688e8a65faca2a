/*
 * Holds the run's configuration and run folder as globals, and builds paths under that folder by
 * normalizing the separators of the relative part before joining them.
 */
#include "data/Configuration.h"

#include <QRegularExpression>

Configuration configuration;
QString runFolder;

QString RunFolderPath(const QString &relative)
{
    QString tail = relative;
    tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression repeatedSlashes(QStringLiteral("/{2,}"));
    tail.replace(repeatedSlashes, QStringLiteral("/"));
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);

    QString folder = runFolder;
    // A lone "/" root is kept; e.g. folder "/opt/app/" with "\Data\data.mdb" gives
    // "/opt/app/Data/data.mdb".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (tail.isEmpty())
        return folder;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + tail;
    return folder + QLatin1Char('/') + tail;
}

QString DatabaseFilePath()
{
    return RunFolderPath(configuration.databaseFile);
}
