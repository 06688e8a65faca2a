// A second program for the office tests, so that they can kill a routine at any moment of its
// work (under strace's fault injection) and look at what it left.
//
//   OfficeTestHelper backup RUNFOLDER
//       writes a back-up of RUNFOLDER's database into its folder Table.
//   OfficeTestHelper initialise RUNFOLDER
//       empties the business tables of RUNFOLDER's database, as the settings window does.
//   OfficeTestHelper restore RUNFOLDER FILE
//       puts a copy of FILE in the place of RUNFOLDER's database, as the restore menu item does.
//
// The database key is the test run folder's. The exit code is 0 when the routine succeeded,
// otherwise 10 plus the number of its result.

#include "office/Backup.h"
#include "office/DatabaseInitialisation.h"
#include "office/Restore.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    runFolder = args[2];
    configuration.databasePassword = QStringLiteral("testpassword123");

    if (args[1] == QLatin1String("backup")) {
        const BackupResult result = BackupDatabaseFile();
        return result.succeeded ? 0 : 10 + int(result.fault);
    }
    if (args[1] == QLatin1String("initialise")) {
        DatabaseConnection db;
        if (!db.Connect(DatabaseFilePath(), configuration.databasePassword))
            return 3;
        const InitialisationResult result = InitialiseDatabaseTables(db);
        return result == InitialisationResult::Emptied ? 0 : 10 + int(result);
    }
    if (args[1] == QLatin1String("restore") && args.size() == 4) {
        const RestoreResult result = RestoreFile(args[3], CurrentRestorePlan());
        return result.outcome == RestoreOutcome::Restored ? 0 : 10 + int(result.outcome);
    }
    return 2;
}
