#pragma once

#include "QtPrinting.h"

#include <QString>
#include <QTemporaryDir>

// A fresh run folder for one test: sets runFolder and the configuration's database
// password and key, and restores the globals afterwards.
class TempRunFolder
{
public:
    TempRunFolder();
    ~TempRunFolder();

    QString Path() const { return dir.path(); }
    QString File(const QString &relative) const { return dir.filePath(relative); }

    // Creates the database file of a new installation in this folder (default account
    // "admin" / "admin123") and returns its path.
    QString CreateDatabase();

    static QString TestDatabasePassword() { return QStringLiteral("testpassword123"); }

private:
    QTemporaryDir dir;
};
