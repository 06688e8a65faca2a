// A second program for the office tests, so that they can kill a routine at any moment of its
// work (under strace's fault injection) and look at what it left.
//
//   OfficeTestHelper backup RUNFOLDER
//       writes a back-up of RUNFOLDER's database into its folder Table.
//   OfficeTestHelper initialise RUNFOLDER
//       empties the business tables of RUNFOLDER's database, as the settings window does.
//
// The database key is the test run folder's. The exit code is 0 when the routine succeeded,
// otherwise 10 plus the number of its result.

#include "office/Backup.h"
#include "office/DatabaseInitialisation.h"

#include "data/Configuration.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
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
    return 2;
}
