#pragma once

#include <QString>

// Replacing the live database file by a back-up. A restore never destroys the database: the
// chosen file must be a database of this system that opens with the configured password, the
// live file is first kept as a back-up of its own, and the replacement is renamed into place
// in one step.

enum class RestoreOutcome {
    Restored, // the chosen file is the live database now
    NoFileChosen, // nothing done
    NotADatabase, // refused: not a database of this system, or another password
    Failed, // a copy or the rename failed; the live file is unchanged
};

struct RestoreResult
{
    RestoreOutcome outcome = RestoreOutcome::Failed;
    QString safetyBackup; // the back-up of the file that was replaced
    QString error; // why it was refused or failed, for the log
};

// Whether the file opens with the password, passes SQLite's quick check and holds the nine
// tables with the 设置 row 编号 1.
bool IsRestorableDatabase(const QString &filePath, const QString &password, QString &error);

// Closes every handle on the live file for real, then puts a copy of the chosen file in its
// place. The caller closes its units first and reopens them unless the outcome is Restored.
RestoreResult RestoreDatabaseFile(const QString &chosenFile);
