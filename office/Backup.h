#pragma once

#include <QString>

// Back-up copies of the live database file, kept in the folder Table of the run folder.

struct BackupResult
{
    bool succeeded = false;
    QString filePath; // the back-up file written, when succeeded
    QString error; // why it failed, for the log
};

// The folder of the back-ups: Table in the run folder.
QString BackupFolderPath();

// Copies the live database file byte for byte into the back-up folder (created when missing)
// as its DateTimeText of now followed by ".bak". The folder and the file are readable by their
// owner only. A back-up never overwrites an earlier one: a second back-up within the same
// second gets "-2", "-3", ... before ".bak". The connections may stay open while it copies.
BackupResult BackupDatabaseFile();
