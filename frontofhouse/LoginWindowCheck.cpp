#include "frontofhouse/LoginWindow.h"

#include "ui_LoginWindow.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DatabaseCheck.h"
#include "data/SearchIndexes.h"
#include "frontofhouse/FrontLog.h"
#include "office/SignIn.h"
#include "platform/BackgroundWork.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"

#include <utility>

// The start-up check of the database file. Deriving the key and reading and decrypting every
// page of a year's file take longer than a start may, so the file is opened and checked on a
// worker while the window shows and the cashier types; the window's own connection is made
// once the file has passed. A sign-in asked for meanwhile waits for the result, and a file that
// does not open or is damaged ends the program with the connection failure before anyone has
// signed in.

namespace {
std::function<void()> &Preparation()
{
    static std::function<void()> work;
    return work;
}
} // namespace

void LoginWindow::PrepareDatabaseFirst(std::function<void()> work)
{
    Preparation() = std::move(work);
}

void LoginWindow::RunDatabasePreparation()
{
    if (const std::function<void()> work = std::exchange(Preparation(), {}))
        work();
}

void LoginWindow::StartDatabaseCheck()
{
    const QString path = DatabaseFilePath();
    const QString password = configuration.databasePassword;
    BackgroundWork::Run(
        this,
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
        [this](DatabaseFileCheck result) {
            // Stopped only when the program ends: nothing is left to decide.
            if (result != DatabaseFileCheck::Stopped)
                DatabaseCheckEnded(result == DatabaseFileCheck::Intact);
        });
}

void LoginWindow::DatabaseCheckEnded(bool intact)
{
    if (!intact) {
        databaseCheck = DatabaseCheckState::Failed;
        RefuseDamagedDatabase();
        return;
    }
    if (!数据库连接1.Connect(DatabaseFilePath(), configuration.databasePassword)) {
        databaseCheck = DatabaseCheckState::Failed;
        RefuseDamagedDatabase();
        return;
    }
    databaseCheck = DatabaseCheckState::Passed;
    // Makes Configuration.ini (a line break alone) when it is missing.
    static_cast<void>(RememberedAccounts(ConfigurationIniPath()));
    emit DatabaseChecked();
    if (std::exchange(signInWaiting, false)) {
        ui->登录按钮->setEnabled(true);
        unsetCursor();
        SubmitLogin();
    }
}

void LoginWindow::WaitForDatabaseCheck()
{
    // One sign-in waits; the button refuses a second meanwhile.
    signInWaiting = true;
    ui->登录按钮->setEnabled(false);
    setCursor(Qt::BusyCursor);
}

void LoginWindow::RefuseDamagedDatabase()
{
    数据库连接1.Close();
    qCWarning(lcFront) << "the database file did not open or failed its check: the program ends";
    ShowMessage(QStringLiteral("数据库连接失败"), MessageStyle::Error, {}, this);
    EndProgram();
}
