/*
 * Builds a costly template file at most once per build of the test program and returns its path.
 * The name joins kind, the program's file name, the program's modification time in milliseconds,
 * and key, so a relinked program gets fresh names. Files of the same kind and program from older
 * builds are deleted before a new file is made.
 */
#include "BuildTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

QString BuildTemplate(const QString &kind, const QString &key,
                      const std::function<bool(const QString &path, QString *error)> &make)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString build = QString::number(program.lastModified().toMSecsSinceEpoch());
    const QString prefix = kind + QLatin1Char('-') + program.fileName() + QLatin1Char('-');
    const QDir folder(QStringLiteral(BUFFET_TEST_TEMPLATE_DIR));
    const QString path
        = folder.filePath(prefix + build + QLatin1Char('-') + key + QStringLiteral(".db"));
    if (QFileInfo::exists(path))
        return path;

    QDir().mkpath(folder.path());
    // Every file of this kind and program matches; those not starting with prefix plus build come
    // from older builds and are removed, while other keys of the current build stay.
    for (const QString &old : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files)) {
        if (!old.startsWith(prefix + build))
            QFile::remove(folder.filePath(old));
    }
    // Made under a name carrying this process id, so parallel processes never write the same file,
    // and the rename publishes it whole.
    const QString part
        = path + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    QString error;
    if (!make(part, &error)) {
        ADD_FAILURE() << "the " << kind.toStdString()
                      << " template could not be made: " << error.toStdString();
        return {};
    }
    if (!QFile::rename(part, path))
        QFile::remove(part); // another test made it meanwhile
    return path;
}
