#include "frontofhouse/LoginWindowCheck.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DatabaseCheck.h"
#include "data/SearchIndexes.h"
#include "platform/BackgroundWork.h"

#include <utility>

namespace {
std::function<void()> &Preparation()
{
    static std::function<void()> work;
    return work;
}
} // namespace

void PrepareDatabaseBeforeCheck(std::function<void()> work)
{
    Preparation() = std::move(work);
}

void RunDatabasePreparationNow()
{
    if (const std::function<void()> work = std::exchange(Preparation(), {}))
        work();
}

void CheckDatabaseFileAtStart(QObject *asker, std::function<void(bool intact)> done)
{
    const QString path = DatabaseFilePath();
    const QString password = configuration.databasePassword;
    BackgroundWork::Run(
        asker,
        [path, password, prepare = std::exchange(Preparation(), {})](std::stop_token stop) {
            if (prepare)
                prepare();
            const DatabaseFileCheck result = CheckDatabaseFile(path, password, stop);
            // A file of an older version gains the search indexes here, once.
            if (result == DatabaseFileCheck::Intact) {
                DatabaseConnection connection;
                if (connection.Connect(path, password))
                    AddSearchIndexes(connection);
            }
            return result;
        },
        [done = std::move(done)](DatabaseFileCheck result) {
            // Stopped only when the program ends: nothing is left to decide.
            if (result != DatabaseFileCheck::Stopped)
                done(result == DatabaseFileCheck::Intact);
        });
}
