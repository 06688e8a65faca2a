#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The start-up check of the database file. Deriving the key and reading and decrypting every
// page of a year's file take longer than a start may, so the file is opened and checked on a
// worker while the sign-in window shows and the cashier types.

// Work that readies the database file (a first start makes it) before the next check; it runs
// on that check's worker thread and returns what the user reads when it failed, else nothing.
void PrepareDatabaseBeforeCheck(std::function<QString()> work);
// Runs that work at once on the calling thread, when there is one (tests of the start), and
// returns what it returned.
QString RunDatabasePreparationNow();

// Runs the preparation, if any, then opens and checks the database file whole on a worker; an
// intact file of an older version gains the search indexes there, once. A preparation that
// failed skips the check. done(intact, preparationFailure) runs on the asker's thread while the
// asker lives, and not at all when the program's end stopped the check.
void CheckDatabaseFileAtStart(
    QObject *asker, std::function<void(bool intact, const QString &preparationFailure)> done);
