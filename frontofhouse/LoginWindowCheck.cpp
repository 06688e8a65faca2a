/*
 * Runs the start-up database check on a worker: a preparation stored beforehand runs first, then
 * the file check, then index upkeep. The result reaches the callback on the asker's thread. A
 * stored preparation is taken out of its slot when used, so it runs at most once.
 */
#include "frontofhouse/LoginWindowCheck.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DatabaseCheck.h"
#include "data/SearchIndexes.h"
#include "platform/BackgroundWork.h"

#include <utility>

namespace {
std::function<QString()> &Preparation()
{
    static std::function<QString()> work;
    return work;
}

struct StartCheck
{
    DatabaseFileCheck result = DatabaseFileCheck::Intact;
    QString preparationFailure;
};
} // namespace

void PrepareDatabaseBeforeCheck(std::function<QString()> work)
{
    Preparation() = std::move(work);
}

QString RunDatabasePreparationNow()
{
    // std::exchange empties the slot first, so a second call, or a later check, finds nothing and
    // returns an empty string.
    if (const std::function<QString()> work = std::exchange(Preparation(), {}))
        return work();
    return {};
}

void CheckDatabaseFileAtStart(
    QObject *asker, std::function<void(bool intact, const QString &preparationFailure)> done)
{
    const QString path = DatabaseFilePath();
    const QString password = configuration.databasePassword;
    BackgroundWork::Run(
        asker,
        [path, password, prepare = std::exchange(Preparation(), {})](std::stop_token stop) {
            StartCheck check;
            if (prepare)
                check.preparationFailure = prepare();
            // A non-empty failure text marks the file Damaged without checking it; done then gets
            // intact false with that text.
            if (!check.preparationFailure.isEmpty()) {
                check.result = DatabaseFileCheck::Damaged;
                return check;
            }
            check.result = CheckDatabaseFile(path, password, stop);
            // A file of an older version gains the search indexes here, once.
            if (check.result == DatabaseFileCheck::Intact) {
                DatabaseConnection connection;
                if (connection.Connect(path, password))
                    AddSearchIndexes(connection);
            }
            return check;
        },
        [done = std::move(done)](const StartCheck &check) {
            // Stopped only when the program ends: nothing is left to decide.
            if (check.result != DatabaseFileCheck::Stopped)
                done(check.result == DatabaseFileCheck::Intact, check.preparationFailure);
        });
}
