#pragma once

#include "office/OwnerOnlyCopy.h"

#include <QDateTime>
#include <QString>

#include <stop_token>

// Back-up copies of the live database file, kept in the folder Table of the run folder.

struct BackupResult
{
    bool succeeded = false;
    QString filePath; // the back-up file written, when succeeded
    FileFault fault = FileFault::None; // what kind of fault stopped it, when it failed
    QString error; // why it failed, for the log
};

// The folder of the back-ups: Table in the run folder.
QString BackupFolderPath();

// Copies the live database file byte for byte into the back-up folder, named by the
// DateTimeText of now followed by ".bak". See BackupFileInto.
BackupResult BackupDatabaseFile();

// Copies a database file byte for byte into a back-up folder (created when missing) as the
// DateTimeText of moment followed by ".bak". The copy is written under a hidden temporary name
// in the folder, flushed to the disk and only then renamed to its name, so that a file under a
// back-up's name is always whole. The folder may be a symbolic link to a folder of this
// account, on another disk too. The folder and the file are readable by their owner only. A
// back-up never overwrites an earlier one: a second back-up within the same second gets "-2",
// "-3", ... before ".bak". Connections may stay open on the file while it copies. Reads no
// globals and opens no logical unit, so that it may run off the UI thread; a requested stop
// ends the copy as a failure and leaves no file.
BackupResult BackupFileInto(const QString &databaseFile, const QString &folder,
                            const QDateTime &moment, const std::stop_token &stop = {});
