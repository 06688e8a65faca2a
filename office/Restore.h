#pragma once

#include <QDateTime>
#include <QString>

#include <stop_token>

// Replacing the live database file by a back-up. A restore never destroys the database: the
// chosen file must be a regular file and a whole database of this version that opens with the
// configured password, the live file is first kept as a back-up of its own, and the
// replacement is renamed into place in one step.

enum class RestoreOutcome {
    Restored, // the chosen file is the live database now
    NoFileChosen, // nothing done
    NotADatabase, // refused: no regular file, not a database of this version, or another password
    Failed, // a copy or the rename failed, or the work was stopped; the live file is unchanged
};

struct RestoreResult
{
    RestoreOutcome outcome = RestoreOutcome::Failed;
    QString safetyBackup; // the back-up of the file that was replaced
    QString error; // why it was refused or failed, for the log
};

// What a restore works with, taken from the globals on the UI thread so that the restore itself
// may run off it.
struct RestorePlan
{
    QString liveFile;
    QString backupFolder;
    QString password;
    QDateTime moment; // names the back-up of the replaced file
};

// The plan for the live database of the run folder, now.
RestorePlan CurrentRestorePlan();

// Puts a copy of the chosen file in the place of the live file. The chosen path must name a
// regular file: nothing else is opened for reading. Its first pages are copied and must open
// with the password before the rest is copied; the whole copy must then be a database of this
// version (IsWholeDatabaseOfThisVersion). Every handle on the live file must be closed first
// (DatabaseConnection::ClosePhysicalFile, on the UI thread). Opens no logical unit, so it may
// run off the UI thread; a requested stop ends the copy with Failed.
RestoreResult RestoreFile(const QString &chosenFile, const RestorePlan &plan,
                          const std::stop_token &stop = {});

// The same on the UI thread with the current plan: closes every handle on the live file for
// real first. The caller closes its units first and reopens them unless the outcome is Restored.
RestoreResult RestoreDatabaseFile(const QString &chosenFile);
