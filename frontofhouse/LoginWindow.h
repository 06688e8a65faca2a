#pragma once

#include "data/Database.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class LoginWindow;
}
struct VersionNotice;

// What the sign-in window hands on to the program that made it: opening the main window after a
// sign-in, and whether a main window is open (leaving the sign-in ends the program only while
// none is).
struct SignInFollowUp
{
    std::function<void()> openMainWindow;
    std::function<bool()> mainWindowOpen;
};

// The start window: signs a user in, remembers accounts in Configuration.ini and tells
// whether the update server has a newer version. After a successful sign-in it stays hidden
// for the rest of the run.
class LoginWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LoginWindow(SignInFollowUp followUp, QWidget *parent = nullptr);
    ~LoginWindow() override;

    int LoginFailureCount() const { return loginFailureCount; }

    // Name of the single-instance guard.
    static QString InstanceEventName();

    // Work that readies the database file (a first start makes it) before the next window's
    // check of the file; it runs on that check's worker thread and returns what the user reads
    // when it failed (empty when it did not), which the window then shows in place of the
    // connection failure.
    static void PrepareDatabaseFirst(std::function<QString()> work);
    // Runs that work at once on the calling thread, when there is one (tests of the start), and
    // returns what it returned.
    static QString RunDatabasePreparation();

    // Whether the start-up check of the database file has passed.
    bool DatabaseCheckDone() const { return databaseCheck == DatabaseCheckState::Passed; }

public slots:
    void LoadRememberedLogin();
    void ClearRememberedLogin();
    void SubmitLogin();
    void CancelLogin();
    void CloseLogin();
    void ShowPasswordNotice();
    void ShowPasswordNoticeFromAbout();

signals:
    // The version check has written the label or the link.
    void VersionChecked();
    // The start-up check of the database file has passed (a failure ends the program).
    void DatabaseChecked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoginWindowCreated();
    bool LoginWindowCloseRequested();
    // Asks the server for a newer version in the background; the notice shows when it comes.
    void StartVersionCheck();
    void ShowVersionNotice(const VersionNotice &notice);
    QString ConfigurationIniPath() const;
    void StartDatabaseCheck();
    void DatabaseCheckEnded(bool intact, const QString &preparationFailure);
    void WaitForDatabaseCheck();
    void RefuseDamagedDatabase(const QString &reason = {});
    bool MainWindowOpen() const;

    std::unique_ptr<Ui::LoginWindow> ui;
    SignInFollowUp followUp;
    DatabaseConnection 数据库连接1;
    quint8 loginFailureCount = 0;
    float remoteVersion = 0;
    QString localVersion;
    enum class DatabaseCheckState { Running, Passed, Failed };
    DatabaseCheckState databaseCheck = DatabaseCheckState::Running;
    bool signInWaiting = false;
};
